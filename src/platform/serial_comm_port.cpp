#include "platform/serial_comm_port.h"

#include "platform/comm_errors.h"
#include "platform/port_device.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include <QFile>

#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace corvane {

namespace {

// USB adapters hold received bytes back for their latency timer (16 ms by
// default) unless the driver is told to hand them on at once. Drivers without
// the setting (ptys, most on-board UARTs) refuse the call; they have no such
// delay to begin with.
void request_low_latency(int descriptor) {
    serial_struct info{};
    if (::ioctl(descriptor, TIOCGSERIAL, &info) != 0 || (info.flags & ASYNC_LOW_LATENCY) != 0) return;
    info.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(descriptor, TIOCSSERIAL, &info);
}

// The system's reason for a refused open, as the control's error. Qt files
// a device the user may not open (EACCES) and one in use (EBUSY from the
// tty's exclusive flag, or Qt's lock file held) under one PermissionError;
// for the system's refusals its text is the system's own.
VbError open_failure(QSerialPort::SerialPortError error, const QString& text) {
    switch (error) {
    case QSerialPort::PermissionError:
        if (text == qt_error_string(EACCES)) return comm_error::permission_denied();
        return comm_error::port_already_open();
    default:
        return comm_error::invalid_port_number();
    }
}

QSerialPort::Parity qt_parity(char letter) {
    switch (letter) {
    case 'E': return QSerialPort::EvenParity;
    case 'M': return QSerialPort::MarkParity;
    case 'O': return QSerialPort::OddParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

// termios knows one or two stop bits. A UART asked for two with 5-bit
// characters sends one and a half, which is the only pairing a PC serial
// port ever offered for 1.5; other formats a tty cannot run are refused.
std::optional<QSerialPort::StopBits> qt_stop_bits(const LineSettings& settings) {
    switch (settings.stop_bits) {
    case StopBits::One: return QSerialPort::OneStop;
    case StopBits::Two: return QSerialPort::TwoStop;
    case StopBits::OneAndHalf:
        if (settings.data_bits == 5) return QSerialPort::TwoStop;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

SerialCommPort::SerialCommPort(ProgramFolder folder) : folder_(std::move(folder)) {
    // Should Qt watch the tty after all (see watch_device), a read error is
    // what it reports on a hung-up tty, without end, and also when a timer
    // tick took the bytes first. Look at the tty once Qt is out of its
    // notifier, and let go of it only if it has hung up.
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)
            QMetaObject::invokeMethod(&port_, [this] { check_for_hang_up(); }, Qt::QueuedConnection);
    });
}

SerialCommPort::~SerialCommPort() {
    hang_up_watch_.reset();
    if (port_.isOpen()) port_.close();
}

void SerialCommPort::set_CommPort(std::int16_t number) {
    if (open_) throw comm_error::port_already_open();
    if (number <= 0) throw comm_error::invalid_port_number();
    number_ = number;
}

void SerialCommPort::set_Settings(const std::string& settings) {
    const auto parsed = parse_line_settings(settings);
    if (!parsed) throw comm_error::invalid_settings_text();
    if (open_ && !device_lost_) {
        try {
            apply_to_device(*parsed);
        } catch (const VbError&) {
            // Leave the line as it ran before the refused change.
            try {
                apply_to_device(settings_);
            } catch (const VbError&) {
            }
            throw;
        }
    }
    settings_ = *parsed;
    settings_text_ = settings;
}

void SerialCommPort::set_PortOpen(bool open) {
    if (!open) {
        hang_up_watch_.reset();
        if (port_.isOpen()) port_.close();
        port_.clearError();
        open_ = false;
        device_lost_ = false;
        unsent_.clear();
        return;
    }
    if (open_) throw comm_error::port_already_open();
    open_device();
    open_ = true;
}

void SerialCommPort::open_device() {
    std::error_code error;
    const std::filesystem::path device = std::filesystem::canonical(device_for_port(folder_, number_), error);
    if (error) throw comm_error::invalid_port_number();

    // The device's own name, not the link's, so that Qt's lock file is the
    // one any other program opening the same device finds.
    port_.setPortName(QFile::decodeName(device.c_str()));
    if (!port_.open(QIODevice::ReadWrite)) {
        const VbError failure = open_failure(port_.error(), port_.errorString());
        port_.clearError();
        throw failure;
    }
    try {
        apply_to_device(settings_);
    } catch (const VbError&) {
        port_.close();
        port_.clearError();
        throw;
    }
    request_low_latency(static_cast<int>(port_.handle()));
    // Whatever the line carried before we opened it belongs to no request of ours.
    port_.clear(QSerialPort::AllDirections);
    port_.clearError();
    watch_device();
}

void SerialCommPort::watch_device() {
    // The engines read the port on their ticks. Qt's own read notifier would
    // wake the program at every reply only to copy it into a buffer of its
    // own, which grows without bound while nobody reads: switch it off.
    for (QSocketNotifier* notifier : port_.findChildren<QSocketNotifier*>())
        if (notifier->type() == QSocketNotifier::Read) notifier->setEnabled(false);
    // A hung-up tty reports an error condition, which received bytes never
    // do. The check runs once the notifier is out of its signal, since
    // letting go of the device deletes the notifier.
    hang_up_watch_ = std::make_unique<QSocketNotifier>(port_.handle(), QSocketNotifier::Exception);
    QObject::connect(hang_up_watch_.get(), &QSocketNotifier::activated, &port_, [this] {
        hang_up_watch_->setEnabled(false);
        QMetaObject::invokeMethod(&port_, [this] { check_for_hang_up(); }, Qt::QueuedConnection);
    });
}

void SerialCommPort::apply_to_device(const LineSettings& settings) {
    const auto stop_bits = qt_stop_bits(settings);
    if (settings.data_bits < QSerialPort::Data5 || !stop_bits) throw comm_error::settings_refused();
    if (!port_.setBaudRate(settings.baud)) {
        port_.clearError();
        throw comm_error::baud_unsupported();
    }
    const bool accepted = port_.setDataBits(static_cast<QSerialPort::DataBits>(settings.data_bits))
                          && port_.setParity(qt_parity(settings.parity)) && port_.setStopBits(*stop_bits)
                          && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!accepted) {
        port_.clearError();
        throw comm_error::settings_refused();
    }
}

std::vector<std::uint8_t> SerialCommPort::Input() {
    if (!open_) throw comm_error::needs_open_port();
    if (device_lost_) throw comm_error::read_failed();

    // Bytes Qt took in itself, should its read notifier still run: they are
    // older than anything still in the driver. (Reading Qt's buffer switches
    // its notifier on again, so it is only read when it holds something.)
    std::vector<std::uint8_t> received;
    if (port_.bytesAvailable() > 0) {
        const QByteArray taken_by_qt = port_.readAll();
        received.assign(taken_by_qt.begin(), taken_by_qt.end());
    }

    const bool still_there = write_unsent() && read_pending(received);
    if (!still_there) {
        drop_lost_device();
        // Bytes that made it before the loss are delivered; the next call fails.
        if (received.empty()) throw comm_error::read_failed();
    }
    return received;
}

void SerialCommPort::Output(std::span<const std::uint8_t> bytes) {
    if (!open_) throw comm_error::needs_open_port();
    if (device_lost_) throw comm_error::write_failed();
    unsent_.insert(unsent_.end(), bytes.begin(), bytes.end());
    if (!write_unsent()) {
        drop_lost_device();
        throw comm_error::write_failed();
    }
}

bool SerialCommPort::read_pending(std::vector<std::uint8_t>& received) {
    const int descriptor = static_cast<int>(port_.handle());
    std::array<std::uint8_t, 4096> chunk;
    // A writer as fast as this reader (a flood on a pty) would keep the
    // loop going for ever: what is left goes to the next Input.
    std::size_t taken = 0;
    const auto keep_newest = [&received] {
        if (received.size() > kMostInput)
            received.erase(received.begin(), received.end() - static_cast<std::ptrdiff_t>(kMostInput));
    };
    keep_newest();
    for (;;) {
        if (taken >= 4 * kMostInput) return true;
        pollfd ready{descriptor, POLLIN, 0};
        const int polled = ::poll(&ready, 1, 0);
        if (polled < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (polled == 0) return true;
        if ((ready.revents & POLLIN) != 0) {
            // The tty runs with VMIN = VTIME = 0, so a read of 0 is only
            // end-of-file when poll said there was something to read.
            const ssize_t count = ::read(descriptor, chunk.data(), chunk.size());
            if (count > 0) {
                received.insert(received.end(), chunk.begin(), chunk.begin() + count);
                taken += static_cast<std::size_t>(count);
                keep_newest();
                continue;
            }
            if (count < 0 && errno == EINTR) continue;
            if (count < 0 && errno == EAGAIN) return true;
            return count == 0 && (ready.revents & (POLLHUP | POLLERR)) == 0;
        }
        // A hung-up tty (its other end closed, its USB device unplugged).
        if ((ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return false;
        return true;
    }
}

bool SerialCommPort::write_unsent() {
    const int descriptor = static_cast<int>(port_.handle());
    while (!unsent_.empty()) {
        const ssize_t count = ::write(descriptor, unsent_.data(), unsent_.size());
        if (count > 0) {
            unsent_.erase(unsent_.begin(), unsent_.begin() + count);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) return true;  // driver full; the next call goes on
        return count == 0;
    }
    return true;
}

bool SerialCommPort::hung_up() const {
    pollfd ready{static_cast<int>(port_.handle()), POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0 && (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void SerialCommPort::check_for_hang_up() {
    if (open_ && !device_lost_ && port_.isOpen() && hung_up()) drop_lost_device();
    port_.clearError();
    if (hang_up_watch_) hang_up_watch_->setEnabled(true);
}

void SerialCommPort::drop_lost_device() {
    device_lost_ = true;
    unsent_.clear();
    hang_up_watch_.reset();
    // Gives the descriptor and the lock back now: the device node may be
    // gone, and a replugged adapter must be free for the next open.
    port_.close();
    port_.clearError();
}

}  // namespace corvane
