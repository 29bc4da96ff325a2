/*
 * Ignores the offer, as a saved file needs no handing over here.
 */
#include "FileOffer.h"

namespace eng {

void FileOffer::offer(const std::string&, const std::string&, const std::string&) {}

}  // namespace eng
