#pragma once
#include <string>

namespace assets {

// Reads every picture under dataDir/bilder (and dataDir/icon.bmp) and lays them out on
// one sheet: magenta shows as a checker ground, each picture with its name.
bool writeGallery(const std::string& dataDir, const std::string& outputPng);

}  // namespace assets
