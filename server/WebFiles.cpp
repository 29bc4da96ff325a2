/*
 * Turns one HTTP request into a reply from a folder on disk, without writing it to a connection.
 * The target is first checked and decoded as text, then resolved on disk and held to the folder,
 * and only then described by headers and opened. A gzip variant lying beside a file is preferred
 * when the client accepts it. What fails a check becomes a small text refusal, and a tag the
 * client already holds gets a reply with no body.
 */
#include "server/WebFiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/rfc7230.hpp>

namespace server {

namespace http = boost::beast::http;
namespace fs = std::filesystem;

namespace {

using SmallReply = http::response<http::string_body>;

// Puts on the headers that refusals, "not modified" answers and files have in common. The version
// goes in first because keep_alive(false) writes its header according to it.
template <typename Body>
void isolate(http::response<Body>& r, const WebFiles::Request& request) {
    r.version(request.version());
    // Cross-origin isolation: without it the browser gives the page no threads.
    r.set("Cross-Origin-Opener-Policy", "same-origin");
    r.set("Cross-Origin-Embedder-Policy", "require-corp");
    r.set("Cross-Origin-Resource-Policy", "same-origin");
    // One request per connection: idle connections would hold the slots of the address
    // (`maxConnectionsPerAddress`) that the game's own connections need.
    r.keep_alive(false);
}

SmallReply refusal(const WebFiles::Request& request, http::status status, const char* text) {
    SmallReply r(status, request.version());
    isolate(r, request);
    r.set(http::field::content_type, "text/plain; charset=utf-8");
    if (status == http::status::method_not_allowed) r.set(http::field::allow, "GET, HEAD");
    r.body() = text;
    // Last, since it takes Content-Length from the body set above.
    r.prepare_payload();
    return r;
}

std::string_view view(boost::beast::string_view s) { return {s.data(), s.size()}; }

// The value of one hex digit, or -1 for any other character, which relativePath relies on to
// refuse a bad escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether an Accept-Encoding list takes gzip: named, or "*", with a weight above zero.
bool takesGzip(boost::beast::string_view accept) {
    bool star = false;
    for (const auto& [coding, params] : http::ext_list(accept)) {
        bool zero = false;
        // A weight made only of zeros and a dot is a refusal: "0" and "0.000" count as zero, "0.5"
        // does not.
        for (const auto& [name, value] : params)
            if (boost::beast::iequals(name, "q")) zero = value.find_first_not_of("0.") == std::string_view::npos;
        // A named gzip decides at once, whatever "*" says before or after it: "*, gzip;q=0" gives
        // false.
        if (boost::beast::iequals(coding, "gzip")) return !zero;
        if (coding == "*") star = !zero;
    }
    return star;
}

// Whether an If-None-Match list names this tag (weakly, as the header is compared).
bool matches(std::string_view list, const std::string& tag) {
    // Splitting at commas is enough because the tags made in find hold only hex digits, a dash and
    // quotes, plus "-gzip" for the variant.
    while (!list.empty()) {
        const auto comma = list.find(',');
        std::string_view one = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const auto start = one.find_first_not_of(" \t");
        if (start == std::string_view::npos) continue;
        one = one.substr(start, one.find_last_not_of(" \t") + 1 - start);
        if (one.starts_with("W/")) one.remove_prefix(2);
        if (one == "*" || one == tag) return true;
    }
    return false;
}

}  // namespace

// Null with a message when the folder is missing or is something else. The root is kept in
// canonical form because find compares resolved paths with it, part by part.
std::unique_ptr<WebFiles> WebFiles::open(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root, ec)) {
        error = "web: " + folder + " is not a folder";
        return nullptr;
    }
    return std::unique_ptr<WebFiles>(new WebFiles(std::move(root)));
}

std::string_view WebFiles::type(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 10> types = {{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".ogg", "audio/ogg"},
        {".css", "text/css; charset=utf-8"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    for (const auto& [ending, type] : types) {
        // A name that is nothing but an ending, such as ".js", has no type of its own and falls
        // through to the default.
        if (name.size() <= ending.size()) continue;
        const boost::beast::string_view tail(name.data() + name.size() - ending.size(), ending.size());
        if (boost::beast::iequals(tail, {ending.data(), ending.size()})) return type;
    }
    return "application/octet-stream";
}

std::optional<fs::path> WebFiles::relativePath(std::string_view target) {
    // Origin form only: "/path?query". An absolute URL, or "*", is not a file here.
    if (target.empty() || target.front() != '/') return std::nullopt;
    // The query is cut off before decoding, so an encoded "%3f" stays part of the file name.
    target = target.substr(0, target.find_first_of("?#"));
    std::string path;
    for (std::size_t i = 0; i < target.size(); ++i) {
        if (target[i] != '%') {
            path += target[i];
            continue;
        }
        // Both digits must be there: "%2e" gives 2 * 16 + 14 = 46, a dot, while "%2" at the end
        // leaves high at -1 and the target is refused.
        const int high = i + 2 < target.size() ? hexDigit(target[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(target[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Decoded first, checked after: "%2e%2e" and "%2f" are the same as what they encode.
    if (path.find_first_of(std::string_view("\0\\", 2)) != std::string::npos) return std::nullopt;
    fs::path relative;
    std::size_t start = 0;
    // Rebuilds the path from its segments, dropping empty ones and ".": "/a//./b" becomes "a/b".
    // No segment holds a slash, so appending one cannot restart the path at the filesystem's root.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = std::string_view(path).substr(start, end - start);
        if (segment == "..") return std::nullopt;
        if (!segment.empty() && segment != ".") relative /= std::string(segment);
        start = end + 1;
    }
    // The path has at least its leading slash here, so back() is valid. "/" and "/docs/" get their
    // index page; "/docs" does not, and find refuses it if it is a folder.
    if (path.back() == '/') relative /= "index.html";
    return relative;
}

// Resolves a relative path to a regular file under the root, with its size and tag. Every failure
// gives nullopt, so the client sees the same "Not found" for a missing file and for one outside
// the folder.
std::optional<WebFiles::Found> WebFiles::find(const fs::path& relative) const {
    std::error_code ec;
    // Resolves links and fails if nothing is there, so the containment check below sees where the
    // file really is.
    fs::path path = fs::canonical(root_ / relative, ec);
    if (ec) return std::nullopt;
    // Links are followed, but only to what is inside the folder.
    if (std::mismatch(root_.begin(), root_.end(), path.begin(), path.end()).first != root_.end())
        return std::nullopt;
    const auto status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    const auto modified = fs::last_write_time(path, ec).time_since_epoch().count();
    if (ec) return std::nullopt;
    char tag[64];
    // Size and modification time in hex, inside the quotes an entity tag needs: 4096 bytes begins
    // "1000-. The cast is there because the tick count is signed and %llx takes an unsigned value.
    std::snprintf(tag, sizeof tag, "\"%jx-%llx\"", size, static_cast<unsigned long long>(modified));
    return Found{std::move(path), size, tag};
}

WebFiles::Reply WebFiles::answer(const Request& request) const {
    const bool head = request.method() == http::verb::head;
    if (!head && request.method() != http::verb::get)
        return refusal(request, http::status::method_not_allowed, "Only GET and HEAD\n");
    const auto relative = relativePath(view(request.target()));
    if (!relative) return refusal(request, http::status::bad_request, "Bad path\n");

    // The compressed variant when the client takes it; the page's large files come so.
    std::optional<Found> found;
    // The disk is searched for the ".gz" name only if the client takes gzip. When there is none,
    // found is empty again and the plain file is looked up instead.
    const bool gzip = takesGzip(request[http::field::accept_encoding]) &&
                      (found = find(fs::path(*relative) += ".gz")).has_value();
    if (!gzip) found = find(*relative);
    if (!found) return refusal(request, http::status::not_found, "Not found\n");

    // Reads found when called, not when defined, so the tag must have its final form before the
    // first call.
    const auto describe = [&](auto& r) {
        isolate(r, request);
        // Typed by the name asked for, not the one on disk: "app.js.gz" is still sent as
        // JavaScript, with gzip as its encoding.
        r.set(http::field::content_type, std::string(type(relative->filename().string())));
        if (gzip) r.set(http::field::content_encoding, "gzip");
        // Set on the plain variant too, so that a cache keeps the two apart.
        r.set(http::field::vary, "Accept-Encoding");
        // Names carry no version: the browser asks again each time, and a file it
        // already has costs a "not modified".
        r.set(http::field::cache_control, "no-cache");
        r.set(http::field::etag, found->tag);
    };
    // The variant is another entity: its tag must differ even where size and time agree.
    if (gzip) found->tag.insert(found->tag.size() - 1, "-gzip");
    if (matches(view(request[http::field::if_none_match]), found->tag)) {
        SmallReply r(http::status::not_modified, request.version());
        describe(r);
        return r;
    }
    if (head) {
        SmallReply r(http::status::ok, request.version());
        describe(r);
        // The length a GET would have, set by hand: the body is empty, and prepare_payload would
        // announce 0.
        r.content_length(found->size);
        return r;
    }
    http::response<http::file_body> r(http::status::ok, request.version());
    boost::beast::error_code ec;
    // Opened before the headers are described, as the file may have gone since find saw it; that
    // is answered as not found.
    r.body().open(found->path.c_str(), boost::beast::file_mode::scan, ec);
    if (ec) return refusal(request, http::status::not_found, "Not found\n");
    describe(r);
    r.prepare_payload();
    return r;
}

}  // namespace server
