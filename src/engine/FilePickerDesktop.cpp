/*
 * Reports that there is no picker and ignores requests for one.
 */
#include "FilePicker.h"

namespace eng {

bool FilePicker::available() { return false; }

void FilePicker::pick(const std::string&) {}

}  // namespace eng
