// PNG encoding through stb_image_write (Debian's libstb-dev), built into
// this file alone; it writes to memory, never to a file.
#include "PngImage.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"

namespace
{
void AppendBytes(void* Context, void* Data, int Size)
{
	TArray<BYTE>& Png = *(TArray<BYTE>*)Context;
	const INT Index = Png.Grow(Size);
	memcpy(&Png(Index), Data, Size);
}
} // namespace

BOOL appEncodePng(const FRgbaImage& Image, TArray<BYTE>& Png)
{
	Png.Clear();
	if (Image.Width <= 0 || Image.Height <= 0 || Image.Pixels.Num() != Image.Width * Image.Height * 4)
		return 0;
	const int Written = stbi_write_png_to_func(AppendBytes, &Png, Image.Width, Image.Height, 4, Image.Pixels.GetData(), Image.Width * 4);
	if (!Written)
		Png.Clear();
	return Written != 0;
}
