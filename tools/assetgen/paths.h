// The points of the manifest's path shapes.
#pragma once

#include <vector>

#include "game/assetmanifest.h"

std::vector<manifest::Point> PathPoints(manifest::PathShape const& shape);
