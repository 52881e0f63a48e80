#include "engine/base/Log.h"

int main() {
    engine::log("tessera-desktop: host layer not ready yet");
    return 0;
}
