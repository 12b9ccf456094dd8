/*
 * Appends one flushed line per request, the arrival time in microseconds since the clock's epoch
 * and the bus ID, to a file opened for append with close-on-exec ("ae").
 */
#include "request_time_log.h"

#include <cerrno>
#include <cinttypes>
#include <system_error>

namespace corvane::sim {

RequestTimeLog::RequestTimeLog(const std::string& path) : file_(std::fopen(path.c_str(), "ae")) {
    if (!file_) throw std::system_error(errno, std::generic_category(), "open " + path);
}

void RequestTimeLog::note(Clock::time_point arrival, int id) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(arrival.time_since_epoch()).count();
    std::fprintf(file_.get(), "%" PRId64 " %d\n", static_cast<std::int64_t>(micros), id);
    std::fflush(file_.get());
}

}  // namespace corvane::sim
