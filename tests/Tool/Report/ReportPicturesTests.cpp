// The pictures' encoding on several threads: each picture lands in its own
// slot, the same bytes whatever the number of threads; an image that
// cannot be encoded says so.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include "ReportPictures.h"
#include "TestEnvironment.h"

namespace
{
	// A square RGBA image whose bytes depend on Seed, so that pictures of one size still differ
	// and a result in the wrong slot shows up.
	std::unique_ptr<FTexturePicture> Gradient(INT Side, INT Seed)
	{
		std::unique_ptr<FTexturePicture> Picture(new FTexturePicture);
		Picture->Image.Width = Picture->Image.Height = Side;
		for (INT i = 0; i < Side * Side * 4; i++)
			Picture->Image.Pixels.Append((BYTE)(i * Seed + i / 7));
		return Picture;
	}

	// The slots are made in full before the first Add, because the encoder writes into them until
	// Finish returns; a vector that grew meanwhile would move them.
	std::vector<FReportPicture> EncodeAll(INT Threads)
	{
		std::vector<FReportPicture> Slots(40);
		FPictureEncoder Encoder(Threads);
		// Slot 7 gets an image without pixels, the one that cannot be encoded. The others have
		// sides from 8 to 40, so slot 3 has 8 + 3 * 8 = 32, and the jobs differ in length.
		for (size_t i = 0; i < Slots.size(); i++)
			Encoder.Add(i == 7 ? std::unique_ptr<FTexturePicture>(new FTexturePicture) : Gradient(8 + (INT)i % 5 * 8, (INT)i + 1), Slots[i]);
		Encoder.Finish();
		return Slots;
	}
}

TEST(ReportPictures, EveryThreadCountGivesTheSameBytes)
{
	const std::vector<FReportPicture> One = EncodeAll(1);
	for (INT Threads : {2, 5, 0})
	{
		const std::vector<FReportPicture> Many = EncodeAll(Threads);
		for (size_t i = 0; i < One.size(); i++)
		{
			EXPECT_EQ(Many[i].Png, One[i].Png) << Threads << " threads, picture " << i;
			EXPECT_EQ(Narrow(Many[i].Why), Narrow(One[i].Why));
		}
	}
	// The eight bytes every PNG file starts with.
	const unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	ASSERT_GE(One[0].Png.size(), sizeof(Signature));
	EXPECT_TRUE(std::equal(Signature, Signature + sizeof(Signature), One[0].Png.begin()));
	EXPECT_TRUE(One[7].Png.empty());
	EXPECT_EQ(Narrow(One[7].Why), "the picture could not be encoded");
}
