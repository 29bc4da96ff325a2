#pragma once

namespace eng {

// Makes what was just written to the data folder last. The desktop's file system
// already keeps it; the browser's keeps files in memory, mirrored to IndexedDB here.
class Persistence {
public:
    // Called after every save.
    static void saved();
};

}  // namespace eng
