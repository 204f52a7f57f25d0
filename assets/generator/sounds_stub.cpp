#include "sounds.h"
namespace assets { std::vector<Sound> allSounds() { return {}; } }
