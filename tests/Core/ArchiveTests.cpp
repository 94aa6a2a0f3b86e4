// The archive base operations, the compact-index and string readers, and the
// buffered file reader and writer.
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <gtest/gtest.h>
#include "TestEnvironment.h"
#include "ByteWriter.h"
#include "FFileManagerWindows.h"
#include "Platform.h"
#include "PlatformFaults.h"

namespace
{
	typedef std::vector<BYTE> FBytes;

	// Reads from bytes in memory; optionally without a size, as archives
	// that cannot tell their size answer -1.
	class FMemoryReader : public FArchive
	{
	public:
		// Pos stays readable to the tests, which compare it with the number of bytes a reader
		// should have consumed.
		FBytes Bytes;
		INT Pos = 0;
		BOOL Sized = 1;

		explicit FMemoryReader(const FBytes& InBytes, BOOL InSized = 1) : Bytes(InBytes), Sized(InSized) { IsLoading = 1; }
		// The check comes before the copy, so a read that asks for too much throws, delivers
		// nothing and leaves Pos where it was. Comparing with what is left, not adding Length to
		// Pos, keeps a huge Length from overflowing.
		void Serialize(void* Data, INT Length) override
		{
			if (Length > (INT)Bytes.size() - Pos)
				appThrowFormatted(TEXT("memory end"));
			std::memcpy(Data, Bytes.data() + Pos, Length);
			Pos += Length;
		}
		INT Tell() override { return Sized ? Pos : -1; }
		INT TotalSize() override { return Sized ? (INT)Bytes.size() : -1; }
	};

	// The i / 251 term breaks the 256-byte period that i * 7 alone would have. Bytes 1024 apart
	// then differ by 4 or 5, so data taken from the wrong buffer fill does not pass for the right
	// data. Example: byte 300 is 2100 + 1, cut to 53.
	FBytes Pattern(INT Size)
	{
		FBytes Bytes(Size);
		for (INT i = 0; i < Size; i++)
			Bytes[i] = (BYTE)(i * 7 + i / 251);
		return Bytes;
	}

	// The stream closes on return, so the bytes are in the file before a test opens it by the same
	// path.
	void WriteFile(const std::string& Path, const FBytes& Bytes)
	{
		std::ofstream Out(Path, std::ios::binary);
		Out.write((const char*)Bytes.data(), Bytes.size());
	}

	FBytes ReadFile(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return FBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}

	// A file reader that records every buffer fill.
	class FCountingReader : public FArchiveFileReader
	{
	public:
		std::vector<std::pair<INT, INT>> Fills; // (base, count)
		using FArchiveFileReader::FArchiveFileReader;
		// The fill is recorded after the base call, when BufferBase and BufferCount describe what
		// was really buffered and not what the hint asked for.
		void Precache(INT HintCount) override
		{
			FArchiveFileReader::Precache(HintCount);
			Fills.push_back({ BufferBase, BufferCount });
		}
	};

	class ArchiveFileTest : public ::testing::Test
	{
	protected:
		// Path is initialised from Folder, so Folder has to stay declared before it.
		FTempFolder Folder;
		std::string Path = Folder / "data.bin";
		// 5000 is no multiple of the 1024-byte fills: four whole blocks end at 4096 and a last one
		// of 904 bytes remains.
		FBytes Bytes = Pattern(5000);

		void SetUp() override { WriteFile(Path, Bytes); }

		// Builds the reader directly, since the recording subclass is needed, and passes the size
		// by hand; it has to match the file SetUp wrote. The caller deletes the reader. A fatal
		// ASSERT cannot be used in a function that returns a value, hence EXPECT_NE.
		FCountingReader* OpenCounting()
		{
			FPlatFile Handle = PlatOpenRead(Widen(Path).c_str());
			EXPECT_NE(Handle, nullptr);
			return new FCountingReader(Handle, &GNull, (INT)Bytes.size());
		}
		FBytes Expected(INT From, INT Count) const { return FBytes(Bytes.begin() + From, Bytes.begin() + From + Count); }
	};
}

// ---------------------------------------------------------------------------
// Reader.

TEST_F(ArchiveFileTest, SmallReadFillsOnlyUpToTheNextBoundary)
{
	FCountingReader* Reader = OpenCounting();
	Reader->Seek(1020);
	FBytes Got(10);
	Reader->Serialize(Got.data(), 10);
	EXPECT_EQ(Got, Expected(1020, 10));
	// The first fill stops at 1024 and so holds 4 bytes; the other 6 come from a full block. Later
	// fills are thereby aligned to 1024.
	const std::vector<std::pair<INT, INT>> Fills = { { 1020, 4 }, { 1024, 1024 } };
	EXPECT_EQ(Reader->Fills, Fills);
	EXPECT_EQ(Reader->Tell(), 1030);
	delete Reader;
}

TEST_F(ArchiveFileTest, LargeReadsGoStraightToTheCaller)
{
	FCountingReader* Reader = OpenCounting();
	FBytes Got(4096);
	Reader->Serialize(Got.data(), 4096);
	EXPECT_EQ(Got, Expected(0, 4096));
	EXPECT_TRUE(Reader->Fills.empty());

	// Buffered bytes are served first, the rest is read directly.
	Reader->Seek(0);
	FBytes Small(10);
	Reader->Serialize(Small.data(), 10);
	// The small read buffered bytes 0 to 1023, so 1014 bytes come from the buffer and the other
	// 3082 straight from the file. The fill count stays at one.
	Reader->Serialize(Got.data(), 4096);
	EXPECT_EQ(Got, Expected(10, 4096));
	EXPECT_EQ(Reader->Fills.size(), 1u);
	EXPECT_EQ(Reader->Tell(), 4106);
	delete Reader;
}

// A fill asked for while buffered bytes are still unread starts at the
// read position, not where the file's pointer stands.
TEST_F(ArchiveFileTest, PrecacheInsideTheBufferFillsFromThePosition)
{
	FCountingReader* Reader = OpenCounting();
	FBytes Got(10);
	Reader->Serialize(Got.data(), 10);
	// At this point the position is 10 but the first fill has read the file up to 1024. Filling
	// from there would put byte 1024 where byte 10 belongs.
	Reader->Precache(100);
	Reader->Serialize(Got.data(), 10);
	EXPECT_EQ(Got, Expected(10, 10));
	Reader->Serialize(Got.data(), 10);
	EXPECT_EQ(Got, Expected(20, 10));
	delete Reader;
}

TEST_F(ArchiveFileTest, ReadsUpToTheEndButNotBeyond)
{
	FArchive* Reader = GFileManager->CreateFileReader(Widen(Path).c_str(), 0, &GNull);
	ASSERT_NE(Reader, nullptr);
	EXPECT_EQ(Reader->TotalSize(), 5000);
	EXPECT_TRUE(Reader->IsLoading);
	Reader->Seek(4990);
	FBytes Got(10);
	Reader->Serialize(Got.data(), 10);
	EXPECT_EQ(Got, Expected(4990, 10));
	EXPECT_TRUE(Reader->AtEnd());
	BYTE One = 0;
	// The message gives the position, the bytes still wanted and the file size.
	EXPECT_EQ(ThrownMessage([&] { Reader->Serialize(&One, 1); }), "ReadFile beyond EOF 5000+1/5000");

	// A read that ends past the end delivers what was there first.
	Reader->Seek(4995);
	// The bytes expected here do not include 0xEE, so an undelivered byte would show. The message
	// says 5000+5 because the position has already advanced over the five bytes delivered.
	FBytes Ten(10, 0xEE);
	EXPECT_EQ(ThrownMessage([&] { Reader->Serialize(Ten.data(), 10); }), "ReadFile beyond EOF 5000+5/5000");
	EXPECT_EQ(FBytes(Ten.begin(), Ten.begin() + 5), Expected(4995, 5));
	delete Reader;
}

TEST_F(ArchiveFileTest, FailedDirectReadKeepsTheReaderUsable)
{
	FArchive* Reader = GFileManager->CreateFileReader(Widen(Path).c_str(), 0, &GNull);
	ASSERT_NE(Reader, nullptr);
	Reader->Seek(4000);
	FBytes Got(1024);
	// 1024 bytes are enough to bypass the buffer, and only 1000 are left at 4000. The direct read
	// therefore reports the count it got against the length asked for, not the end-of-file message
	// of the buffered path. The error number is left out of the comparison, which checks the
	// prefix only.
	const std::string Message = ThrownMessage([&] { Reader->Serialize(Got.data(), 1024); });
	EXPECT_EQ(Message.rfind("ReadFile failed: Count=1000 Length=1024 Error=", 0), 0u) << Message;
	// The position did not move, and the next read sees the right bytes.
	EXPECT_EQ(Reader->Tell(), 4000);
	// The failed read had already taken bytes 4000 to 4999 from the file, so this one passes only
	// if the reader goes back to its own position first.
	FBytes Small(8);
	Reader->Serialize(Small.data(), 8);
	EXPECT_EQ(Small, Expected(4000, 8));
	delete Reader;
}

// A seek inside the buffered bytes serves them again without a new fill; a
// seek elsewhere, and every seek after a direct read, reads the file anew.
TEST_F(ArchiveFileTest, SeekInsideTheBufferReusesIt)
{
	FCountingReader* Reader = OpenCounting();
	FBytes Got(10);
	Reader->Seek(100);
	Reader->Serialize(Got.data(), 10);
	Reader->Seek(1000);
	Reader->Serialize(Got.data(), 10);
	EXPECT_EQ(Got, Expected(1000, 10));
	Reader->Seek(100);
	Reader->Serialize(Got.data(), 10);
	EXPECT_EQ(Got, Expected(100, 10));
	Reader->Seek(1024);
	Reader->Serialize(Got.data(), 10);
	EXPECT_EQ(Got, Expected(1024, 10));
	// The first fill covers 100 to 1023, which serves the reads at 100, 1000 and 100 again. 1024
	// is the first byte outside it and causes the second fill.
	const std::vector<std::pair<INT, INT>> Fills = { { 100, 924 }, { 1024, 1024 } };
	EXPECT_EQ(Reader->Fills, Fills);

	FBytes Large(2000);
	// 2044 to 2047 are the last four bytes of the block buffered from 1024. The large read then
	// starts with the buffer used up and goes straight to the file.
	Reader->Seek(2044);
	Reader->Serialize(Got.data(), 4);
	Reader->Serialize(Large.data(), 2000);
	EXPECT_EQ(Large, Expected(2048, 2000));
	// These bytes were last delivered by the direct read and were never in the buffer, so serving
	// them from it would give stale data. The seek back to 2044 checks the same in the other
	// direction, across the boundary at 2048.
	Reader->Seek(4046);
	Reader->Serialize(Got.data(), 2);
	EXPECT_EQ(FBytes(Got.begin(), Got.begin() + 2), Expected(4046, 2));
	Reader->Seek(2044);
	Reader->Serialize(Got.data(), 10);
	EXPECT_EQ(Got, Expected(2044, 10));
	delete Reader;
}

TEST_F(ArchiveFileTest, SeekChecksTheRange)
{
	FArchive* Reader = GFileManager->CreateFileReader(Widen(Path).c_str(), 0, &GNull);
	ASSERT_NE(Reader, nullptr);
	// The end itself is a valid position, though nothing can be read there. 5001 and -1 trip
	// separate checks, and neither refused seek moves the position.
	EXPECT_EQ(ThrownMessage([&] { Reader->Seek(5000); }), "");
	EXPECT_EQ(Reader->Tell(), 5000);
	BYTE One = 0;
	EXPECT_EQ(ThrownMessage([&] { Reader->Serialize(&One, 1); }), "ReadFile beyond EOF 5000+1/5000");
	EXPECT_EQ(ThrownMessage([&] { Reader->Seek(5001); }), "Assertion failed: InPos <= Size [Core/Inc/FFileManagerWindows line=52]");
	EXPECT_EQ(ThrownMessage([&] { Reader->Seek(-1); }), "Assertion failed: InPos >= 0 [Core/Inc/FFileManagerWindows line=51]");
	EXPECT_EQ(Reader->Tell(), 5000);
	delete Reader;
}

TEST_F(ArchiveFileTest, ReadAfterCloseFails)
{
	FArchive* Reader = GFileManager->CreateFileReader(Widen(Path).c_str(), 0, &GNull);
	ASSERT_NE(Reader, nullptr);
	EXPECT_TRUE(Reader->Close());
	BYTE One = 0;
	const std::string Message = ThrownMessage([&] { Reader->Serialize(&One, 1); });
	// The size is still known after Close, so the end-of-file check passes and a full block is
	// asked for; it is the fill that fails, with no bytes read.
	EXPECT_EQ(Message.rfind("ReadFile failed: Count=0 BufferCount=1024 Error=", 0), 0u) << Message;
	delete Reader;
}

// Closing and then deleting an archive must close its file once only:
// a second close would hit whatever file got the handle in between.
TEST_F(ArchiveFileTest, CloseThenDeleteClosesOnce)
{
	const std::u16string Out = Widen(Folder / "out.bin");
	FArchive* Writer = GFileManager->CreateFileWriter(Out.c_str(), 0, &GNull);
	ASSERT_NE(Writer, nullptr);
	BYTE Data[3] = { 1, 2, 3 };
	Writer->Serialize(Data, 3);
	EXPECT_TRUE(Writer->Close());
	// This file is opened between the writer's Close and its deletion, so it may get the handle
	// just released. A second close by the writer would then make the read below fail. Other plays
	// the same part for Reader further down.
	FArchive* Reader = GFileManager->CreateFileReader(Widen(Path).c_str(), 0, &GNull);
	ASSERT_NE(Reader, nullptr);
	delete Writer;

	FBytes Got(16);
	Reader->Serialize(Got.data(), 16);
	EXPECT_EQ(Got, Expected(0, 16));
	EXPECT_TRUE(Reader->Close());
	FArchive* Other = GFileManager->CreateFileReader(Out.c_str(), 0, &GNull);
	ASSERT_NE(Other, nullptr);
	delete Reader;
	Other->Serialize(Data, 3);
	EXPECT_EQ(Data[2], 3);
	delete Other;
	EXPECT_EQ(ReadFile(Folder / "out.bin"), FBytes({ 1, 2, 3 }));
}

// ---------------------------------------------------------------------------
// Writer.

TEST_F(ArchiveFileTest, WriterBuffersAndWritesEverything)
{
	const std::string Out = Folder / "big.bin";
	FArchive* Writer = GFileManager->CreateFileWriter(Widen(Out).c_str(), 0, &GNull);
	ASSERT_NE(Writer, nullptr);
	EXPECT_TRUE(Writer->IsSaving);
	EXPECT_EQ(Writer->TotalSize(), -1);
	EXPECT_FALSE(Writer->AtEnd());
	// Pieces that fill the buffer exactly, overflow it, and exceed it.
	Writer->Serialize(Bytes.data(), 4096);
	Writer->Serialize(Bytes.data() + 4096, 10);
	FBytes Big = Pattern(9000);
	Writer->Serialize(Big.data(), 9000);
	// Tell counts bytes still in the buffer as well as those written: 13106 in all.
	EXPECT_EQ(Writer->Tell(), 4096 + 10 + 9000);
	// There is no Close here, so the destructor has to write out what is still buffered before the
	// file is compared.
	delete Writer;

	FBytes Expect = Expected(0, 4106);
	Expect.insert(Expect.end(), Big.begin(), Big.end());
	EXPECT_EQ(ReadFile(Out), Expect);
}

TEST_F(ArchiveFileTest, WriterSeekFlushesFirst)
{
	const std::string Out = Folder / "seek.bin";
	FArchive* Writer = GFileManager->CreateFileWriter(Widen(Out).c_str(), 0, &GNull);
	ASSERT_NE(Writer, nullptr);
	BYTE Data[4] = { 'a', 'b', 'c', 'd' };
	Writer->Serialize(Data, 4);
	// The four bytes must reach the file at 0 before the position moves. X then replaces only the
	// b, and c and d stay.
	Writer->Seek(1);
	EXPECT_EQ(Writer->Tell(), 1);
	BYTE X = 'X';
	Writer->Serialize(&X, 1);
	EXPECT_TRUE(Writer->Close());
	delete Writer;
	EXPECT_EQ(ReadFile(Out), FBytes({ 'a', 'X', 'c', 'd' }));
}

TEST_F(ArchiveFileTest, WriteAfterCloseFails)
{
	FArchive* Writer = GFileManager->CreateFileWriter(Widen(Folder / "w.bin").c_str(), 0, &GNull);
	ASSERT_NE(Writer, nullptr);
	EXPECT_TRUE(Writer->Close());
	BYTE One = 1;
	// One byte fits the buffer, so this call does not fail even though the file is closed. The
	// error appears at the flush, and at the seek, which flushes first.
	Writer->Serialize(&One, 1);
	// The reason is the system's: the handle is gone.
	const std::string Reason = "Write to file failed: " + Narrow(appSystemErrorText(PLAT_ERROR_INVALID_HANDLE)) + " (6)";
	EXPECT_EQ(ThrownMessage([&] { Writer->Flush(); }), Reason);
	EXPECT_EQ(ThrownMessage([&] { Writer->Seek(0); }), Reason);
	delete Writer;
}

namespace
{
	// A write that the system reports as done while it took only part of
	// the bytes, as Wine reports a full disk.
	int ShortWrite(FPlatFile File, const void* Data, int32_t Count, int32_t* Done)
	{
		// Writes one byte less than asked, except when Count is 1 or less, and leaves no error
		// code behind. The writer can notice the loss only by comparing Done with Count, and has
		// to supply the disk-full reason itself.
		const int Ok = PlatRealFileCalls().Write(File, Data, Count > 1 ? Count - 1 : Count, Done);
		PlatSetLastError(PLAT_ERROR_SUCCESS);
		return Ok;
	}
}

TEST_F(ArchiveFileTest, AShortWriteIsAFailure)
{
	FArchive* Writer = GFileManager->CreateFileWriter(Widen(Folder / "w.bin").c_str(), 0, &GNull);
	ASSERT_NE(Writer, nullptr);
	const BYTE Bytes[4] = { 'a', 'b', 'c', 'd' };
	Writer->Serialize(const_cast<BYTE*>(Bytes), 4);
	GPlatFileCalls.Write = ShortWrite;
	const std::string Thrown = ThrownMessage([&] { Writer->Flush(); });
	// The real call is put back before the writer is deleted, so that neither the destructor nor
	// later tests run on the fake.
	GPlatFileCalls.Write = PlatRealFileCalls().Write;
	EXPECT_EQ(Thrown, "Write to file failed: " + Narrow(appSystemErrorText(PLAT_ERROR_DISK_FULL)) + " (112)");
	delete Writer;
}

// ---------------------------------------------------------------------------
// Base operations.

TEST(ArchiveBase, SerializeBitsClearsOnlyTheBitsBeyondTheValue)
{
	FMemoryReader Ar({ 0xFF, 0xFF, 0x77 });
	BYTE Got[2] = { 0, 0 };
	// 12 bits take two bytes, so 0x77 stays unread. The last byte keeps its low four bits: 0xFF
	// becomes 0x0F.
	Ar.SerializeBits(Got, 12);
	EXPECT_EQ(Got[0], 0xFF);
	EXPECT_EQ(Got[1], 0x0F);
	EXPECT_EQ(Ar.Pos, 2);

	FMemoryReader Full({ 0xFF, 0xAB });
	// With 16 bits no part of the last byte is spare. A mask built from 16 % 8 = 0 bits would wipe
	// 0xAB.
	Full.SerializeBits(Got, 16);
	EXPECT_EQ(Got[0], 0xFF);
	EXPECT_EQ(Got[1], 0xAB);
}

TEST(ArchiveBase, AtEndNeedsAPosition)
{
	FMemoryReader Ar({ 1 });
	EXPECT_FALSE(Ar.AtEnd());
	BYTE B;
	Ar << B;
	EXPECT_TRUE(Ar.AtEnd());
	// Position and size are both -1 here, so merely comparing them would wrongly report the end.
	FMemoryReader Unsized({ 1 }, 0);
	EXPECT_FALSE(Unsized.AtEnd());
	EXPECT_FALSE(FArchive().AtEnd());
}

TEST(ArchiveBase, CompactIndexTable)
{
	// The first byte holds the sign (0x80), a continuation flag (0x40) and six value bits; later
	// ones hold a flag (0x80) and seven bits, lowest group first. So 0x40 0x01 is 1 << 6 = 64, and
	// 0x7F 0x7F is 63 + (127 << 6) = 8191. The fifth byte is shifted by 27, so 0x10 there gives 1
	// << 31, which is INT_MIN.
	const struct
	{
		FBytes Bytes;
		INT Value;
	} Cases[] = {
		{ { 0x00 }, 0 },
		{ { 0x01 }, 1 },
		{ { 0x81 }, -1 },
		{ { 0x85 }, -5 },
		{ { 0x80 }, 0 },
		{ { 0x3F }, 63 },
		{ { 0x40, 0x01 }, 64 },
		{ { 0xC0, 0x01 }, -64 },
		{ { 0x7F, 0x7F }, 8191 },
		{ { 0x40, 0x80, 0x01 }, 8192 },
		// All five bytes; the fifth is used whole and bits beyond 32 drop.
		{ { 0x7F, 0xFF, 0xFF, 0xFF, 0x0F }, 0x7FFFFFFF },
		{ { 0x40, 0x80, 0x80, 0x80, 0x10 }, INT_MIN },
		{ { 0x7F, 0xFF, 0xFF, 0xFF, 0xFF }, -1 },
	};
	for (const auto& Case : Cases)
	{
		FMemoryReader Ar(Case.Bytes);
		EXPECT_EQ(appReadCompactIndex(Ar), Case.Value) << "first byte " << (int)Case.Bytes[0];
		EXPECT_EQ(Ar.Pos, (INT)Case.Bytes.size());
	}
	// The test writer's encoding reads back.
	for (INT Value : std::vector<INT>({ 0, 5, -5, 64, 100000, -100000, (INT)MAXINT, INT_MIN }))
	{
		PackageWriter::FBytes Encoded = PackageWriter::EncodeIndex(Value);
		FMemoryReader Ar(FBytes(Encoded.begin(), Encoded.end()));
		EXPECT_EQ(appReadCompactIndex(Ar), Value);
	}
}

// ---------------------------------------------------------------------------
// String reader.

namespace
{
	FBytes Join(std::initializer_list<FBytes> Parts)
	{
		FBytes Result;
		for (const FBytes& Part : Parts)
			Result.insert(Result.end(), Part.begin(), Part.end());
		return Result;
	}
	FBytes Index(INT Value)
	{
		PackageWriter::FBytes Encoded = PackageWriter::EncodeIndex(Value);
		return FBytes(Encoded.begin(), Encoded.end());
	}
}

TEST(ArchiveString, ReadsBothForms)
{
	FString Str(TEXT("old"));
	// A positive count announces one-byte characters, a negative one 16-bit characters with the
	// low byte first, so 0x00 0x01 reads as 0x0100. Both counts include the terminating NUL.
	FMemoryReader Ar(Join({ Index(4), { 'a', 'b', 0xE9, 0 }, Index(-3), { 'x', 0, 0x00, 0x01, 0, 0 } }));
	Ar << Str;
	EXPECT_EQ(Str.Num(), 4);
	EXPECT_EQ(Str.GetCapacity(), 4);
	EXPECT_EQ(Narrow(Str), "ab\xE9");
	Ar << Str;
	EXPECT_EQ(Str.Num(), 3);
	EXPECT_EQ(Str[0], 'x');
	EXPECT_EQ(Str[1], 0x0100);
	EXPECT_EQ(Str[2], 0);
}

TEST(ArchiveString, CountsZeroAndOneAreEmpty)
{
	// A count of 1 or -1 covers just the NUL. It must still be consumed, or the next value would
	// be read from the wrong place, but the string ends up with no storage.
	for (const FBytes& Bytes : { Join({ Index(1), { 0 } }), Index(0), Join({ Index(-1), { 0, 0 } }) })
	{
		FString Str(TEXT("old"));
		FMemoryReader Ar(Bytes);
		Ar << Str;
		EXPECT_EQ(Str.Num(), 0);
		EXPECT_EQ(Str.GetData(), nullptr);
		EXPECT_EQ(Ar.Pos, (INT)Bytes.size());
	}
}

TEST(ArchiveString, StringWithoutNulIsTerminated)
{
	FString Str;
	FMemoryReader Ar(Join({ Index(3), { 'a', 'b', 'c' } }));
	Ar << Str;
	// The count is kept and the last character gives way to the NUL, so the c is lost.
	EXPECT_EQ(Str.Num(), 3);
	EXPECT_EQ(Str[2], 0);
	EXPECT_EQ(Narrow(Str), "ab");
}

// The limit counts characters, not bytes, whatever the sign; zero or a negative limit means 65535.
// The size of INT_MIN, 2147483648, does not fit an INT, so it has to be worked out unsigned.
TEST(ArchiveString, LimitRefusesLongCounts)
{
	const struct
	{
		INT Limit;
		INT Count;
		const char* Message;
	} Cases[] = {
		{ 128, 128, "" },
		{ 128, 129, "String size overflowed 129/128" },
		{ 128, -129, "String size overflowed 129/128" },
		{ 0, 65535, "" },
		{ 0, 65536, "String size overflowed 65536/65535" },
		{ 0, MAXINT, "String size overflowed 2147483647/65535" },
		{ 0, INT_MIN, "String size overflowed 2147483648/65535" },
		{ -5, -65536, "String size overflowed 65536/65535" },
	};
	for (const auto& Case : Cases)
	{
		FBytes Body = Index(Case.Count);
		// Only accepted counts get a body. A refused one must throw before any character is read,
		// or the message would be the memory reader's, and the old text must survive.
		if (!*Case.Message)
			Body.resize(Body.size() + (Case.Count < 0 ? -2 * Case.Count : Case.Count), 'a');
		FMemoryReader Ar(Body);
		Ar.StringLimit = Case.Limit;
		FString Str(TEXT("kept"));
		EXPECT_EQ(ThrownMessage([&] { Ar << Str; }), Case.Message) << Case.Count;
		if (*Case.Message)
		{
			EXPECT_EQ(Narrow(Str), "kept");
		}
	}
}

TEST(ArchiveString, FailedReadLeavesATerminatedString)
{
	FString Str;
	FMemoryReader Ar(Join({ Index(10), { 'a', 'b' } }));
	EXPECT_EQ(ThrownMessage([&] { Ar << Str; }), "memory end");
	// The string keeps the announced length of 10, but its text ends after the two characters that
	// arrived.
	EXPECT_EQ(Str.Num(), 10);
	EXPECT_EQ(Narrow(Str), "ab");
}

// Long texts come in several reads; one that runs past the end keeps every
// character that was there.
TEST(ArchiveString, LongTextsReadWholeOrUpToTheEnd)
{
	FBytes Text(600);
	for (size_t i = 0; i < Text.size(); i++)
		Text[i] = (BYTE)('a' + i % 26);
	FBytes Whole = Text;
	Whole.back() = 0;
	FString Str;
	FMemoryReader Ar(Join({ Index(600), Whole }));
	Ar << Str;
	EXPECT_EQ(Str.Num(), 600);
	EXPECT_EQ(Narrow(Str), std::string(Text.begin(), Text.end() - 1));

	FMemoryReader Short(Join({ Index(600), FBytes(Text.begin(), Text.begin() + 300) }));
	// The memory reader delivers nothing on a failed read, so these 300 characters must have come
	// through earlier, smaller reads. Str still held the longer text from above; leftovers of it
	// would make the result longer than 300.
	EXPECT_EQ(ThrownMessage([&] { Short << Str; }), "memory end");
	EXPECT_EQ(Narrow(Str), std::string(Text.begin(), Text.begin() + 300));
}

TEST(ArchiveString, DummySaveDiscards)
{
	EXPECT_TRUE(GArchiveDummySave.IsSaving);
	EXPECT_FALSE(GArchiveDummySave.IsLoading);
	INT Value = 42;
	GArchiveDummySave << Value;
	EXPECT_EQ(Value, 42);
	EXPECT_EQ(GArchiveDummySave.Tell(), -1);
}

// ---------------------------------------------------------------------------
// Array counts.

TEST(ArchiveArray, CountMustFitTheBytesLeft)
{
	TArray<BYTE> Array;
	FMemoryReader Good(Join({ Index(3), { 7, 8, 9 } }));
	Good << Array;
	ASSERT_EQ(Array.Num(), 3);
	EXPECT_EQ(Array[2], 9);

	FMemoryReader TooMany(Join({ Index(4), { 7, 8, 9 } }));
	// The message shows the count against the bytes left after it. The check has to come before
	// the array is sized, or a count such as MAXINT would ask for 2 GB.
	EXPECT_EQ(ThrownMessage([&] { TooMany << Array; }), "Bad array count 4/3");
	FMemoryReader Huge(Join({ Index(MAXINT) }));
	EXPECT_EQ(ThrownMessage([&] { Huge << Array; }), "Bad array count 2147483647/0");
	FMemoryReader Negative(Join({ Index(-2), { 7, 8, 9 } }));
	EXPECT_EQ(ThrownMessage([&] { Negative << Array; }), "Bad array count -2/3");

	// Without a size only negative counts can be told apart.
	FMemoryReader Unsized(Join({ Index(-1) }), 0);
	EXPECT_EQ(ThrownMessage([&] { Unsized << Array; }), "Bad array count -1/-1");
	FMemoryReader UnsizedGood(Join({ Index(2), { 1, 2 } }), 0);
	UnsizedGood << Array;
	EXPECT_EQ(Array.Num(), 2);
}

// ---------------------------------------------------------------------------

TEST(ArchiveErrorText, IsOneLine)
{
	// Sets the error that the call without an argument reports, so the result does not depend on
	// what ran before.
	PlatSetLastError(PLAT_ERROR_FILE_NOT_FOUND);
	const std::string Text = Narrow(appSystemErrorText());
	EXPECT_FALSE(Text.empty());
	EXPECT_EQ(Text.find_first_of("\r\n"), std::string::npos);
}
