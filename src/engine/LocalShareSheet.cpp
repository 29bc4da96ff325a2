/*
 * Saves a shared picture and its text as a pair of files and reports the outcome through a
 * callback. share() rejects an image without area and otherwise lets save() do the work; `done` is
 * called before share() returns, on success and on failure alike. A failed save removes what it
 * wrote, so a picture is not left without its text.
 */
#include "LocalShareSheet.h"

#include "DataFile.h"
#include "FileOffer.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string stem(const std::string& prefix) { return prefix + "-" + DataFile::timestamp(); }

// The outcome of one attempt; an empty error means both files are written.
ShareOutcome save(const fs::path& folder, const std::string& prefix, const Image& image, const std::string& subject,
                  const std::string& message) {
    ShareOutcome out;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        out.error = "cannot make the folder " + folder.string();
        return out;
    }
    const std::string base = stem(prefix);
    std::string name = base;
    // The timestamp counts whole seconds, so a second share within the same second gets "-2", the
    // next "-3". Both extensions are tested because the pair must have one name.
    for (int n = 2; fs::exists(folder / (name + ".png"), ec) || fs::exists(folder / (name + ".txt"), ec); ++n)
        name = base + "-" + std::to_string(n);
    const fs::path png = folder / (name + ".png"), txt = folder / (name + ".txt");
    if (!image.writePng(png.string())) {
        out.error = "cannot write " + png.string();
        fs::remove(png, ec);
        return out;
    }
    std::ofstream text(txt, std::ios::binary);
    text << "Subject: " << subject << "\n\n" << message << "\n";
    // Closing flushes the buffer, so a full disk may show only here; the stream is therefore
    // tested afterwards.
    text.close();
    if (!text) {
        out.error = "cannot write " + txt.string();
        fs::remove(png, ec);
        fs::remove(txt, ec);
        return out;
    }
    out.saved = true;
    // Offered by its full path, once both files are complete.
    FileOffer::offer(png.string(), subject, message);
    const fs::path shown = fs::path(LocalShareSheet::FOLDER);
    out.file = (shown / png.filename()).string();
    out.textFile = (shown / txt.filename()).string();
    return out;
}

}  // namespace

void LocalShareSheet::share(const Image& image, const std::string& subject, const std::string& message,
                            std::function<void(const ShareOutcome&)> done) {
    ShareOutcome outcome;
    if (image.width <= 0 || image.height <= 0)
        outcome.error = "there is no picture to share";
    else
        outcome = save(fs::path(dir_) / FOLDER, prefix_, image, subject, message);
    if (done) done(outcome);
}

}  // namespace eng
