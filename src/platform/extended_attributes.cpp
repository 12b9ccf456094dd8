#include "platform/extended_attributes.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <sys/xattr.h>
#include <vector>

namespace corvane {
namespace {

// Another process can change an attribute between asking its size and
// reading it; the size is asked again a few times.
constexpr int kSizeAttempts = 4;

// The names of the attributes of `fd`, none where its file system has none.
std::optional<std::vector<std::string>> names_of(int fd) {
    for (int attempt = 0; attempt < kSizeAttempts; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return std::vector<std::string>{};
            return std::nullopt;
        }
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return std::nullopt;
        list.resize(static_cast<std::size_t>(got));
        std::vector<std::string> names;
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t end = std::min(list.find('\0', at), list.size());
            if (end > at) names.push_back(list.substr(at, end - at));
            at = end + 1;
        }
        return names;
    }
    return std::nullopt;
}

// The value of attribute `name` of `fd`; nothing when it has no such
// attribute or it cannot be read.
std::optional<std::string> value_of(int fd, const std::string& name) {
    for (int attempt = 0; attempt < kSizeAttempts; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return std::nullopt;
        value.resize(static_cast<std::size_t>(got));
        return value;
    }
    return std::nullopt;
}

}  // namespace

bool carry_extended_attributes(int from, int to) {
    const auto wanted = names_of(from);
    const auto present = names_of(to);
    if (!wanted || !present) return false;
    for (const auto& name : *present) {
        const bool extra = std::find(wanted->begin(), wanted->end(), name) == wanted->end();
        if (extra && ::fremovexattr(to, name.c_str()) != 0) return false;
    }
    for (const auto& name : *wanted) {
        const auto value = value_of(from, name);
        if (!value) return false;
        // Equal already (a security label the system gave both): setting it
        // again may well be refused, and is not needed.
        if (value_of(to, name) == value) continue;
        if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) return false;
    }
    return true;
}

}  // namespace corvane
