/*
 * Turns names and raw bytes into ASCII text for the page. HtmlText joins UTF-16 units into code
 * points and hands each one to AppendCodePoint, which picks its written form. AppendBase64 is the
 * one encoder behind both the picture URIs and the digest that Sha256Base64 builds block by block
 * with Sha256Block. The append functions add to the end of the caller's string and keep what it
 * already holds.
 */
#include "ReportHtml.h"
#include <cstdio>
#include <cstdint>

namespace
{
	BOOL IsControl(DWORD C)
	{
		// Tab passes, but a line feed counts as a control, so a name with a line break in it stays
		// on one line and shows \x0A.
		return (C < 0x20 && C != '\t') || (C >= 0x7F && C <= 0x9F);
	}

	// Characters that change the order in which the text around them is
	// shown (embeddings, overrides, isolates, marks).
	BOOL TurnsDirection(DWORD C)
	{
		return (C >= 0x202A && C <= 0x202E) || (C >= 0x2066 && C <= 0x2069) || C == 0x200E || C == 0x200F || C == 0x061C;
	}

	// The order of the tests matters: controls and direction marks must be caught before the last
	// two branches, which would pass them on raw or as a reference that the browser turns back
	// into the character.
	void AppendCodePoint(std::string& Out, DWORD C)
	{
		// The longest code point, 0x10FFFF, becomes "&#x10FFFF;", ten characters and the
		// terminator.
		char Buffer[16];
		if (IsControl(C))
			std::snprintf(Buffer, sizeof(Buffer), "\\x%02X", (unsigned)C);
		else if (TurnsDirection(C))
			std::snprintf(Buffer, sizeof(Buffer), "\\u%04X", (unsigned)C);
		else if (C == '&')
			std::snprintf(Buffer, sizeof(Buffer), "&amp;");
		else if (C == '<')
			std::snprintf(Buffer, sizeof(Buffer), "&lt;");
		else if (C == '>')
			std::snprintf(Buffer, sizeof(Buffer), "&gt;");
		else if (C == '"')
			std::snprintf(Buffer, sizeof(Buffer), "&quot;");
		else if (C == '\'')
			std::snprintf(Buffer, sizeof(Buffer), "&#39;");
		else if (C < 0x80)
		{
			Out += (char)C;
			return;
		}
		else
			std::snprintf(Buffer, sizeof(Buffer), "&#x%X;", (unsigned)C);
		Out += Buffer;
	}
}

std::string HtmlText(const FString& Text)
{
	std::string Out;
	const INT Length = Text.Length();
	for (INT i = 0; i < Length; i++)
	{
		DWORD C = Text(i);
		// A high surrogate followed by a low one is one character, and ++i consumes the second
		// unit. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as &#x1F600;.
		if (C >= 0xD800 && C <= 0xDBFF && i + 1 < Length && Text(i + 1) >= 0xDC00 && Text(i + 1) <= 0xDFFF)
			C = 0x10000 + ((C - 0xD800) << 10) + (Text(++i) - 0xDC00);
		else if (C >= 0xD800 && C <= 0xDFFF)
			C = 0xFFFD;
		AppendCodePoint(Out, C);
	}
	return Out;
}

std::string Base64(const unsigned char* Bytes, size_t Count)
{
	std::string Out;
	AppendBase64(Out, Bytes, Count);
	return Out;
}

void AppendBase64(std::string& Out, const unsigned char* Bytes, size_t Count)
{
	static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	// Every started group of three bytes takes four digits: 4 bytes give (4 + 2) / 3 * 4 = 8.
	Out.reserve(Out.size() + (Count + 2) / 3 * 4);
	size_t i = 0;
	// The bound is written as i + 3 <= Count because Count - 3 would wrap around for fewer than
	// three bytes.
	for (; i + 3 <= Count; i += 3)
	{
		const uint32_t V = (uint32_t)Bytes[i] << 16 | (uint32_t)Bytes[i + 1] << 8 | Bytes[i + 2];
		Out += Digits[V >> 18];
		Out += Digits[(V >> 12) & 63];
		Out += Digits[(V >> 6) & 63];
		Out += Digits[V & 63];
	}
	// One byte left over fills two digits, the second padded with zero bits: FF becomes "/w==".
	// Two bytes fill three digits: FF FF becomes "//8=".
	if (Count - i == 1)
	{
		const uint32_t V = (uint32_t)Bytes[i] << 16;
		Out += Digits[V >> 18];
		Out += Digits[(V >> 12) & 63];
		Out += "==";
	}
	else if (Count - i == 2)
	{
		const uint32_t V = (uint32_t)Bytes[i] << 16 | (uint32_t)Bytes[i + 1] << 8;
		Out += Digits[V >> 18];
		Out += Digits[(V >> 12) & 63];
		Out += Digits[(V >> 6) & 63];
		Out += '=';
	}
}

void AppendPngDataUri(std::string& Out, const std::vector<unsigned char>& Png)
{
	Out += "data:image/png;base64,";
	AppendBase64(Out, Png.data(), Png.size());
}

namespace
{
	uint32_t RotateRight(uint32_t V, int N)
	{
		// N must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit value.
		return (V >> N) | (V << (32 - N));
	}

	void Sha256Block(uint32_t State[8], const unsigned char* Block)
	{
		static const uint32_t K[64] = {
			0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
			0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
			0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
			0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
			0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
			0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
			0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
			0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
		};
		uint32_t W[64];
		// The words are big-endian whatever the machine's byte order; the casts come before the
		// shifts so that a high byte does not land in the sign bit of an int.
		for (int i = 0; i < 16; i++)
			W[i] = (uint32_t)Block[i * 4] << 24 | (uint32_t)Block[i * 4 + 1] << 16 | (uint32_t)Block[i * 4 + 2] << 8 | Block[i * 4 + 3];
		for (int i = 16; i < 64; i++)
		{
			const uint32_t S0 = RotateRight(W[i - 15], 7) ^ RotateRight(W[i - 15], 18) ^ (W[i - 15] >> 3);
			const uint32_t S1 = RotateRight(W[i - 2], 17) ^ RotateRight(W[i - 2], 19) ^ (W[i - 2] >> 10);
			W[i] = W[i - 16] + S0 + W[i - 7] + S1;
		}
		uint32_t A = State[0], B = State[1], C = State[2], D = State[3], E = State[4], F = State[5], G = State[6], H = State[7];
		for (int i = 0; i < 64; i++)
		{
			const uint32_t S1 = RotateRight(E, 6) ^ RotateRight(E, 11) ^ RotateRight(E, 25);
			const uint32_t Choice = (E & F) ^ (~E & G);
			const uint32_t T1 = H + S1 + Choice + K[i] + W[i];
			const uint32_t S0 = RotateRight(A, 2) ^ RotateRight(A, 13) ^ RotateRight(A, 22);
			const uint32_t Majority = (A & B) ^ (A & C) ^ (B & C);
			const uint32_t T2 = S0 + Majority;
			H = G;
			G = F;
			F = E;
			E = D + T1;
			D = C;
			C = B;
			B = A;
			A = T1 + T2;
		}
		// The result is added to the incoming state, which chains the blocks: they must be passed
		// in message order, starting from the initial values in Sha256Base64.
		State[0] += A;
		State[1] += B;
		State[2] += C;
		State[3] += D;
		State[4] += E;
		State[5] += F;
		State[6] += G;
		State[7] += H;
	}
}

std::string Sha256Base64(const std::string& Text)
{
	uint32_t State[8] = { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 };
	std::string Message = Text;
	// The length is taken from Text, before padding, because the digest covers the bit count of
	// the message alone.
	const uint64_t Bits = (uint64_t)Text.size() * 8;
	Message += (char)0x80;
	// Leaves eight bytes of the last block for the length. A text of 55 bytes still fits one
	// block, while one of 56 is padded to 120 bytes and takes two.
	while (Message.size() % 64 != 56)
		Message += (char)0;
	for (int i = 7; i >= 0; i--)
		Message += (char)(Bits >> (i * 8));
	for (size_t i = 0; i < Message.size(); i += 64)
		Sha256Block(State, (const unsigned char*)Message.data() + i);
	unsigned char Digest[32];
	for (int i = 0; i < 8; i++)
		for (int j = 0; j < 4; j++)
			Digest[i * 4 + j] = (unsigned char)(State[i] >> (24 - j * 8));
	return Base64(Digest, sizeof(Digest));
}

// The sign is put on after the grouping, so that -123 does not become "-,123".
std::string GroupedNumber(SQWORD Value)
{
	const std::string Digits = std::to_string(Value < 0 ? -Value : Value);
	std::string Out;
	for (size_t i = 0; i < Digits.size(); i++)
	{
		// A comma goes in where the number of digits still to come is a multiple of three: in
		// 1234567 before the 2 and the 5. The test of i keeps one from leading 123.
		if (i && (Digits.size() - i) % 3 == 0)
			Out += ',';
		Out += Digits[i];
	}
	return Value < 0 ? "-" + Out : Out;
}
