#include "rtu_server.h"

#include <array>
#include <cerrno>
#include <system_error>

#include <sys/ioctl.h>
#include <sys/socket.h>

namespace corvane::sim {

namespace {

constexpr int kHighestUnitId = 247;

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

RtuServer::RtuServer() {
    // The device name is never opened: modbus_connect is not called.
    context_.reset(modbus_new_rtu("/dev/null", 19200, 'N', 8, 2));
    if (!context_) fail("modbus_new_rtu");
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) fail("socketpair");
    server_end_ = UniqueFd(ends[0]);
    line_end_ = UniqueFd(ends[1]);
    modbus_set_socket(context_.get(), server_end_.get());
    // A burst is complete before libmodbus sees it, so waiting for more bytes
    // only ever means the burst ended inside a frame.
    modbus_set_byte_timeout(context_.get(), 0, 2000);
    modbus_set_indication_timeout(context_.get(), 0, 20000);
}

int RtuServer::pending(int fd) const {
    int count = 0;
    if (::ioctl(fd, FIONREAD, &count) != 0) fail("FIONREAD");
    return count;
}

std::vector<RtuServer::Frame> RtuServer::take_burst(std::span<const std::uint8_t> burst) {
    if (::send(line_end_.get(), burst.data(), burst.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(burst.size()))
        fail("send burst");
    std::vector<Frame> frames;
    std::size_t offset = 0;
    while (offset < burst.size()) {
        const int unit_id = burst[offset];
        bool accepted = false;
        // libmodbus drops a request for another ID unread-for-good and then
        // skips the next frame as that ID's reply: speak for every ID, and
        // let the caller ignore those no controller here has.
        if (unit_id <= kHighestUnitId && modbus_set_slave(context_.get(), unit_id) == 0) {
            std::array<std::uint8_t, MODBUS_RTU_MAX_ADU_LENGTH> request{};
            const int before = pending(server_end_.get());
            const int length = modbus_receive(context_.get(), request.data());
            const std::size_t consumed = static_cast<std::size_t>(before - pending(server_end_.get()));
            if (length > 0 && consumed > 0) {
                frames.push_back({Bytes(burst.begin() + offset, burst.begin() + offset + consumed),
                                  Bytes(request.begin(), request.begin() + length)});
                offset += consumed;
                accepted = true;
            }
        }
        if (!accepted) {
            frames.push_back({Bytes(burst.begin() + offset, burst.end()), std::nullopt});
            offset = burst.size();
            // Whatever libmodbus left unread is part of the junk.
            while (pending(server_end_.get()) > 0) {
                std::array<std::uint8_t, 256> discard{};
                if (::recv(server_end_.get(), discard.data(), discard.size(), MSG_DONTWAIT) <= 0) break;
            }
        }
    }
    return frames;
}

Bytes RtuServer::take_output() {
    Bytes out(static_cast<std::size_t>(pending(line_end_.get())));
    if (!out.empty() && ::recv(line_end_.get(), out.data(), out.size(), MSG_DONTWAIT) != static_cast<ssize_t>(out.size()))
        fail("recv reply");
    return out;
}

Bytes RtuServer::reply(const Bytes& request, modbus_mapping_t* registers) {
    modbus_set_slave(context_.get(), request.front());
    modbus_reply(context_.get(), request.data(), static_cast<int>(request.size()), registers);
    return take_output();
}

Bytes RtuServer::reply_exception(const Bytes& request, int code) {
    modbus_set_slave(context_.get(), request.front());
    modbus_reply_exception(context_.get(), request.data(), static_cast<unsigned int>(code));
    return take_output();
}

}  // namespace corvane::sim
