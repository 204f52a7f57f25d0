// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace assets {

// Reads every picture under dataDir/bilder (and dataDir/icon.bmp) and lays them out on
// one sheet: magenta shows as a checker ground, each picture with its name.
// With `only` given, just those pictures, three times as large, for a close look.
bool writeGallery(const std::string& dataDir, const std::string& outputPng,
                  const std::vector<std::string>& only = {});

// A screenshot (BMP) as a compressed PNG, for the documentation.
bool convertToPng(const std::string& bitmapFile, const std::string& outputPng);

}  // namespace assets
