#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

namespace server {

// The files of one folder (the browser build), as answers to HTTP requests: GET and
// HEAD only, never a file outside the folder (a path that climbs out is refused, a
// link that leads out is not found), a file's gzip variant beside it when the client
// takes gzip. Every answer carries the cross-origin isolation headers the page needs
// for its threads. Const: every thread may answer at once.
class WebFiles {
public:
    using Request = boost::beast::http::request<boost::beast::http::empty_body>;
    // A file to stream, or a whole small answer (an error, "not modified", a HEAD).
    using Reply = std::variant<boost::beast::http::response<boost::beast::http::string_body>,
                               boost::beast::http::response<boost::beast::http::file_body>>;

    // Null with a message when `folder` is not a folder.
    static std::unique_ptr<WebFiles> open(const std::string& folder, std::string& error);

    Reply answer(const Request& request) const;

    // The Content-Type for a file name.
    static std::string_view type(std::string_view name);
    // The file a request target names, relative to the folder; none when the target
    // is not a plain path inside it (bad escapes, "..", NUL, a backslash, no leading '/').
    static std::optional<std::filesystem::path> relativePath(std::string_view target);

private:
    explicit WebFiles(std::filesystem::path root) : root_(std::move(root)) {}

    struct Found {
        std::filesystem::path path;  // with every link resolved
        std::uintmax_t size;
        std::string tag;  // the ETag
    };
    // The regular file at `relative`, once every link is followed, if it is inside the folder.
    std::optional<Found> find(const std::filesystem::path& relative) const;

    std::filesystem::path root_;  // canonical
};

}  // namespace server
