#include "HarnessPage.h"

namespace eng {

// The desktop's scripts come through --script.
bool HarnessPage::attach(Harness&) { return false; }

}  // namespace eng
