// The package kinds: the classes that make each one, its extension, and
// which kind names a package that holds objects of several. Adding a kind
// takes its value in EPackageKind, a row in GKinds and, when objects decide
// it, its place in GObjectKindsWeakestFirst.
#include "UnPackageKind.h"

namespace
{
	enum { MAX_KIND_CLASSES = 9 };

	struct FKindRow
	{
		EPackageKind Kind;
		const TCHAR* Extension;
		// The classes whose objects make a package of this kind.
		const TCHAR* Classes[MAX_KIND_CLASSES];
	};

	// In the order the output folders are made.
	const FKindRow GKinds[] = {
		{ PK_Generic, TEXT("u"), {} },
		{ PK_Code, TEXT("u"), {} },
		{ PK_Level, TEXT("unr"), {} },
		{ PK_Music, TEXT("umx"), { TEXT("Music") } },
		{ PK_Sounds, TEXT("uax"), { TEXT("Sound") } },
		{ PK_Textures, TEXT("utx"), { TEXT("Texture"), TEXT("FireTexture"), TEXT("Palette"), TEXT("IceTexture"), TEXT("WaterTexture"),
			TEXT("WaveTexture"), TEXT("WetTexture"), TEXT("FractalTexture"), TEXT("ScriptedTexture") } },
		{ PK_Meshes, TEXT("usm"), { TEXT("Mesh"), TEXT("LodMesh"), TEXT("StaticMesh") } },
	};

	// Music outranks sounds, sounds outrank meshes, meshes outrank textures.
	// A class definition outranks every object (DetectKind stops at it) and
	// a level is recognised apart, so neither is listed.
	const EPackageKind GObjectKindsWeakestFirst[] = { PK_Generic, PK_Textures, PK_Meshes, PK_Sounds, PK_Music };

	// The surest source last.
	const ENameSource GNameSourcesWeakestFirst[] = { NS_None, NS_CrossReference, NS_ScriptSelfRef, NS_CacheIni };

	template <typename T, INT N>
	INT RankIn(const T (&List)[N], T Value)
	{
		for (INT i = 0; i < N; i++)
			if (List[i] == Value)
				return i;
		return -1;
	}

	const FKindRow& RowOf(EPackageKind Kind)
	{
		for (const FKindRow& Row : GKinds)
			if (Row.Kind == Kind)
				return Row;
		return GKinds[0];
	}

	// The class names as FNames, made once on first use. A plain array, so
	// that nothing is freed after the allocator has shut down.
	struct FKindClassNames
	{
		struct FEntry
		{
			FName Class;
			EPackageKind Kind = PK_Generic;
		};
		FEntry Entries[sizeof(GKinds) / sizeof(GKinds[0]) * MAX_KIND_CLASSES];
		INT Count = 0;

		FKindClassNames()
		{
			for (const FKindRow& Row : GKinds)
				for (const TCHAR* Class : Row.Classes)
					if (Class)
						Entries[Count++] = FEntry{ FName(Class), Row.Kind };
		}
	};
}

BOOL NameSourceReplaces(ENameSource Found, ENameSource Current)
{
	return RankIn(GNameSourcesWeakestFirst, Found) > RankIn(GNameSourcesWeakestFirst, Current);
}

EPackageKind KindOfClass(FName ClassName)
{
	static const FKindClassNames Names;
	for (INT i = 0; i < Names.Count; i++)
		if (Names.Entries[i].Class == ClassName)
			return Names.Entries[i].Kind;
	return PK_Generic;
}

EPackageKind StrongerObjectKind(EPackageKind A, EPackageKind B)
{
	return RankIn(GObjectKindsWeakestFirst, B) > RankIn(GObjectKindsWeakestFirst, A) ? B : A;
}

FName ExtensionOfKind(EPackageKind Kind)
{
	return FName(RowOf(Kind).Extension);
}

BOOL DescribesLeafObjects(EPackageKind Kind)
{
	return Kind != PK_Code && Kind != PK_Level;
}

void GetOutputFolders(TArray<FString>& Folders)
{
	for (const FKindRow& Row : GKinds)
	{
		BOOL Known = 0;
		for (INT i = 0; i < Folders.Num() && !Known; i++)
			Known = appStrcmp(*Folders(i), Row.Extension) == 0;
		if (!Known)
			Folders.Append(FString(Row.Extension));
	}
}

FString OutputFolderOf(const FString& Extension)
{
	for (const FKindRow& Row : GKinds)
		if (appStricmp(Row.Extension, *Extension) == 0)
			return FString(Row.Extension);
	return Extension;
}
