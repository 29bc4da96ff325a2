#include "Persistence.h"

namespace eng {

void Persistence::saved() {}

}  // namespace eng
