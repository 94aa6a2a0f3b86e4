// A fresh temporary folder per test, for the platform layer's file tests.
// Built on std::filesystem so the tests need no operating-system header.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Platform.h"

// ASCII or UTF-8 text as a 16-bit string (enough for test paths).
inline std::u16string Wide(const std::string& Text)
{
	std::u16string Result(Text.size() * 2 + 1, u'\0');
	PlatAnsiToWide(Text.c_str(), &Result[0], static_cast<uint32_t>(Result.size()));
	Result.resize(std::char_traits<char16_t>::length(Result.c_str()));
	return Result;
}

inline std::string Narrow(const char16_t* Text)
{
	std::string Result(PlatWideToAnsiSize(Text), '\0');
	PlatWideToAnsi(Text, &Result[0], static_cast<uint32_t>(Result.size()));
	Result.resize(Result.size() - 1);
	return Result;
}

class FPlatformTempFolder : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::random_device Random;
		const std::filesystem::path Base = std::filesystem::temp_directory_path();
		for (int Attempt = 0; Attempt < 100 && Root.empty(); Attempt++)
		{
			const std::filesystem::path Candidate = Base / ("vellimor-plat-" + std::to_string(Random()));
			if (std::filesystem::create_directory(Candidate))
				Root = Candidate;
		}
		ASSERT_FALSE(Root.empty());
	}

	void TearDown() override
	{
		if (Root.empty())
			return;
		std::error_code Error;
		for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root, Error))
			std::filesystem::permissions(Entry.path(), std::filesystem::perms::owner_all,
				std::filesystem::perm_options::add, Error);
		std::filesystem::remove_all(Root, Error);
	}

	// Path of Name inside the folder; Separator joins them ('\' by default,
	// as the framework writes paths).
	std::string Path(const std::string& Name, char Separator = '\\') const
	{
		return Root.string() + Separator + Name;
	}
	std::u16string WPath(const std::string& Name, char Separator = '\\') const
	{
		return Wide(Path(Name, Separator));
	}
	// The same file as std::filesystem sees it.
	std::filesystem::path Native(const std::string& Name) const
	{
		std::string Relative = Name;
		for (char& C : Relative)
			if (C == '\\')
				C = '/';
		return Root / Relative;
	}

	void WriteText(const std::string& Name, const std::string& Text) const
	{
		std::filesystem::create_directories(Native(Name).parent_path());
		std::ofstream Out(Native(Name), std::ios::binary);
		Out << Text;
	}
	std::string ReadText(const std::string& Name) const
	{
		std::ifstream In(Native(Name), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
	}
	void MakeReadOnly(const std::string& Name) const
	{
		std::filesystem::permissions(Native(Name),
			std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
			std::filesystem::perm_options::remove);
	}
	bool Exists(const std::string& Name) const
	{
		return std::filesystem::exists(Native(Name));
	}

	std::filesystem::path Root;
};
