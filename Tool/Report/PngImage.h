// PNG files of decoded pictures, for pages that embed them.
#pragma once

#include "TextureDecode.h"

// The bytes of a PNG file of Image (8-bit RGBA); false when the image is
// empty or the encoder fails.
BOOL appEncodePng(const FRgbaImage& Image, TArray<BYTE>& Png);
