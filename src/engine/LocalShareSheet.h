#pragma once

#include "ShareSheet.h"

namespace eng {

// Shares into a "Shared" folder of the data folder: NAME.png beside NAME.txt, which
// holds the subject and the message. NAME is the prefix and the local time
// (PREFIX-YYYYMMDD-HHMMSS). Outcome files are named relative to the data folder
// ("Shared/NAME.png").
class LocalShareSheet : public ShareSheet {
public:
    static constexpr const char* FOLDER = "Shared";

    LocalShareSheet(std::string dataDir, std::string prefix) : dir_(std::move(dataDir)), prefix_(std::move(prefix)) {}
    void share(const Image& image, const std::string& subject, const std::string& message,
               std::function<void(const ShareOutcome&)> done) override;

private:
    std::string dir_, prefix_;
};

}  // namespace eng
