/*
 * Opens each package that the scan could read and fills its report entry with what the objects
 * show. ReadPackageObjects walks the entries, ReadEntry checks the file and picks the readers by
 * package kind, and pictures go through TakePicture to one encoder shared by the whole run. The
 * encoder writes into slots inside the entries, so neither the entries nor their picture lists may
 * move before it has finished. Failures become notes or descriptions on the entry, and the walk
 * goes on.
 */
#include "ReportObjects.h"
#include "FLevelSummary.h"
#include "FMusicData.h"
#include "FSoundData.h"
#include "ReportHtml.h"
#include "ReportNames.h"
#include "ReportPictures.h"

namespace
{
	// The top-level packages it imports from, each once, in table order;
	// not its own name.
	void ReadNeeds(const FLinkerLoad& Linker, FReportEntry& Entry)
	{
		const FName PackageClass(TEXT("Package"));
		for (INT i = 0; i < Linker.Imports.Num(); i++)
		{
			const FImportRecord& Import = Linker.Imports(i);
			// A package index of 0 means that the import has no outer object, so packages nested
			// in others are left out.
			if (Import.PackageIndex != 0 || Import.ClassName != PackageClass)
				continue;
			const FString Name(Import.ObjectName.GetText());
			// Names are compared without regard to case, so "Engine" and "engine" are one need. An
			// entry without a name has nothing to compare with itself, so its own package is not
			// filtered out.
			BOOL Seen = Entry.Name.Length() && !appStricmp(*Name, *Entry.Name);
			for (size_t j = 0; j < Entry.Needs.size() && !Seen; j++)
				Seen = !appStricmp(*Entry.Needs[j].Name, *Name);
			if (!Seen)
			{
				// The state stays at the default ND_Missing here; only the name is known from the
				// import table.
				FReportNeed Need;
				Need.Name = Name;
				Entry.Needs.push_back(Need);
			}
		}
	}

	void ReadClasses(const FLinkerLoad& Linker, FReportEntry& Entry)
	{
		for (INT i = 0; i < Linker.Exports.Num(); i++)
			if (Linker.Exports(i).ClassIndex == 0 && Linker.Exports(i).DataSize > 0)
				Entry.Classes.push_back(FString(Linker.Exports(i).ObjectName.GetText()));
	}

	// The picture of the texture export at ObjectIndex: decoded here, put
	// into PNG form by the encoder.
	void TakePicture(FLinkerLoad& Linker, INT ObjectIndex, INT ThumbSize, FReportPicture& Into, FPictureEncoder& Encoder)
	{
		// Held by pointer because the encoder takes ownership. All that Into needs from the
		// picture is copied before the move, after which Picture is empty.
		std::unique_ptr<FTexturePicture> Picture(new FTexturePicture);
		appTexturePicture(Linker, ObjectIndex, ThumbSize, *Picture);
		Into.Name = Picture->Name.GetText();
		Into.Width = Picture->USize;
		Into.Height = Picture->VSize;
		Into.Format = appTextureFormatName(Picture->Format);
		Into.bStripped = Picture->bStripped;
		// A reason means that there are no pixels to encode, so the entry shows the reason and the
		// encoder never sees this slot.
		if (Picture->Reason.Length())
			Into.Why = Picture->Reason;
		else
			Encoder.Add(std::move(Picture), Into);
	}

	void ReadLevel(FLinkerLoad& Linker, FReportEntry& Entry, FPictureEncoder& Encoder)
	{
		FLevelSummary Level;
		try
		{
			appReadLevelSummary(Linker, Level);
		}
		catch (const TCHAR* Message)
		{
			// Noted but not passed on: the fields below then take whatever Level holds at that
			// point, and the needs read earlier stay.
			Entry.Notes.push_back(FString::Format(TEXT("the level information could not be read: %s"), Message));
		}
		Entry.Title = Level.Title;
		Entry.Author = Level.Author;
		Entry.IdealPlayerCount = Level.IdealPlayerCount;
		// A positive index is an export of this package and can be decoded, a negative one is an
		// import whose pixels lie elsewhere, and 0 means no screenshot.
		if (Level.Screenshot > 0)
		{
			Entry.bHasScreenshot = 1;
			TakePicture(Linker, Level.Screenshot, REPORT_SCREENSHOT_SIZE, Entry.Screenshot, Encoder);
		}
		else if (Level.Screenshot < 0)
			Entry.Notes.push_back(FString(TEXT("the screenshot is in another package")));
	}

	void ReadTextures(FLinkerLoad& Linker, FReportEntry& Entry, FPictureEncoder& Encoder)
	{
		TArray<INT> Textures;
		for (INT i = 0; i < Linker.Exports.Num(); i++)
			if (appIsTextureClass(appClassNameOf(Linker, Linker.Exports(i))))
				Textures.Append(i + 1);
		// With 40 textures, 16 are shown and MorePictures becomes 24.
		const INT Shown = Textures.Num() < REPORT_PICTURES_PER_PACKAGE ? Textures.Num() : (INT)REPORT_PICTURES_PER_PACKAGE;
		// Made whole first: the encoder holds on to each slot.
		Entry.Pictures.resize(Shown);
		for (INT i = 0; i < Shown; i++)
			TakePicture(Linker, Textures(i), REPORT_THUMB_SIZE, Entry.Pictures[i], Encoder);
		Entry.MorePictures = Textures.Num() - Shown;
	}

	FString SizeText(INT Bytes)
	{
		FString Text;
		// The grouped number is plain ASCII, so each char can be widened by itself; 1234567 gives
		// "1,234,567 bytes".
		for (char C : GroupedNumber(Bytes))
		{
			const TCHAR Wide[2] = { (TCHAR)C, 0 };
			Text += Wide;
		}
		return Text + TEXT(" bytes");
	}

	void ReadMusic(FLinkerLoad& Linker, FReportEntry& Entry)
	{
		const FName Music = FReportNames::Get().Music;
		// Stops at the first music object that yields a format text; later ones are not read.
		for (INT i = 0; i < Linker.Exports.Num() && Entry.MusicFormat.Length() == 0; i++)
		{
			if (appClassNameOf(Linker, Linker.Exports(i)) != Music)
				continue;
			FMusicData Data;
			appReadMusicData(Linker, Linker.Exports(i), Data);
			const FString Named(Data.File.Type.GetText());
			// A recognised module is described by what its bytes say, and the type named by the
			// package is added only when the two differ. Otherwise the package's type stands with
			// the reason, and with the size if there are any bytes.
			if (Data.Module.Kind.Length())
			{
				Entry.MusicFormat = Data.Module.Kind;
				if (appStricmp(*Data.Module.Kind, *Named))
					Entry.MusicFormat += FString::Format(TEXT(" (the package names it %s)"), *Named);
				Entry.MusicTitle = Data.Module.Title;
			}
			else if (Data.File.Bytes.Count == 0)
				Entry.MusicFormat = Named + TEXT(": ") + Data.Reason;
			else
				Entry.MusicFormat = Named + TEXT(", ") + SizeText(Data.File.Bytes.Count) + TEXT(": ") + Data.Reason;
		}
	}

	FString SoundText(const FSoundData& Sound)
	{
		if (Sound.Reason.Length())
			return Sound.Reason;
		const FWaveInfo& Wave = Sound.Wave;
		// The text for other channel counts is a temporary that lives until the end of this whole
		// expression, so its pointer is still valid inside the outer Format.
		return FString::Format(TEXT("%.2f s, %i Hz, %i-bit %s"), Wave.Seconds(), Wave.Rate, Wave.Bits,
			Wave.Channels == 1 ? TEXT("mono") : Wave.Channels == 2 ? TEXT("stereo") : *FString::Format(TEXT("%i channels"), Wave.Channels));
	}

	void ReadSounds(FLinkerLoad& Linker, FReportEntry& Entry)
	{
		const FName SoundClass = FReportNames::Get().Sound;
		INT Count = 0;
		for (INT i = 0; i < Linker.Exports.Num(); i++)
		{
			if (appClassNameOf(Linker, Linker.Exports(i)) != SoundClass)
				continue;
			// Sounds past the limit are counted without being read: of 250, 200 are listed and
			// MoreSounds becomes 50.
			if (Count++ >= REPORT_SOUNDS_PER_PACKAGE)
				continue;
			FReportSound Shown;
			Shown.Name = Linker.Exports(i).ObjectName.GetText();
			// Caught for each sound, so that a damaged one is still listed, with the message as
			// its description, and the next ones are read.
			try
			{
				FSoundData Sound;
				appReadSoundData(Linker, Linker.Exports(i), Sound);
				Shown.Description = SoundText(Sound);
				Shown.bStripped = Sound.File.Bytes.Count == 0;
			}
			catch (const TCHAR* Message)
			{
				Shown.Description = FString::Format(TEXT("cannot be read: %s"), Message);
			}
			Entry.Sounds.push_back(Shown);
		}
		Entry.MoreSounds = Count - (INT)Entry.Sounds.size();
	}

	void ReadEntry(FReportEntry& Entry, const FString& Path, FPictureEncoder& Encoder)
	{
		FLinkerLoad Linker;
		Linker.LoadTables(*Path);
		FFileInfo Now;
		// What is read must be the file the scan named.
		if (!Linker.GetFileInfo(Now) || !Now.IsUnchanged(Entry.SourceInfo))
		{
			Entry.Notes.push_back(FString(TEXT("the file changed since it was read; its objects are not shown")));
			return;
		}
		// One number holds both: the low 16 bits are the package version, the high 16 the
		// licensee's. 0x00010045 gives version 69 and licensee 1.
		Entry.Version = Linker.Summary.FileVersion & 0xFFFF;
		Entry.Licensee = Linker.Summary.FileVersion >> 16;
		switch (Entry.Kind)
		{
		case PK_Level:
			ReadNeeds(Linker, Entry);
			ReadLevel(Linker, Entry, Encoder);
			break;
		case PK_Code:
			ReadNeeds(Linker, Entry);
			ReadClasses(Linker, Entry);
			break;
		case PK_Textures:
			ReadTextures(Linker, Entry, Encoder);
			break;
		case PK_Music:
			ReadMusic(Linker, Entry);
			break;
		case PK_Sounds:
			ReadSounds(Linker, Entry);
			break;
		default:
			break;
		}
	}
}

void ReadPackageObjects(FReportFacts& Facts, const FString& Cache, INT Threads)
{
	// Made once, outside the loop, so that all packages share its threads.
	FPictureEncoder Encoder(Threads);
	for (FReportEntry& Entry : Facts.Entries)
	{
		if (!Entry.bRead)
			continue;
		try
		{
			ReadEntry(Entry, Cache * Entry.RelativePath, Encoder);
		}
		catch (const TCHAR* Message)
		{
			Entry.Notes.push_back(FString::Format(TEXT("the objects could not be read: %s"), Message));
		}
		catch (...)
		{
			// Catches what is not thrown as a message, so that one package cannot end the whole
			// report.
			Entry.Notes.push_back(FString(TEXT("the objects could not be read")));
		}
	}
	// Comes after the loop because pictures are added up to the last entry, and before Facts goes
	// back to the caller, who may then move the entries.
	Encoder.Finish();
}
