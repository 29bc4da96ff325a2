#pragma once

namespace eng {

class Harness;

// The harness as the browser's page reaches it: a function of the page takes a script
// of harness commands and answers with what they printed, so browser tests use the
// same commands as the headless desktop runs.
class HarnessPage {
public:
    // Offers the harness to the page; false where there is no page (the desktop).
    static bool attach(Harness& harness);
};

}  // namespace eng
