// The package kinds, one row each in GKinds: the classes that make a
// package of the kind, its extension and so its output folder, its strength
// against the other kinds of objects, its folder in a game and its word in
// restore's report. Adding a kind takes its value in EPackageKind and one
// row here.
#include "UnPackageKind.h"

namespace
{
	enum { MAX_KIND_CLASSES = 9, DECIDED_APART = -1 };

	struct FKindRow
	{
		EPackageKind Kind;
		const TCHAR* Extension;
		// The classes whose objects make a package of this kind.
		const TCHAR* Classes[MAX_KIND_CLASSES];
		// Of a package that holds objects of several kinds, the strongest
		// names it. A class definition outranks every object (DetectKind stops
		// at it) and a level is recognised apart: both DECIDED_APART.
		INT Strength;
		// Whether the description lists the leaf objects, not the classes.
		BYTE bDescribesLeafObjects;
		// Where the game keeps packages of this extension.
		const TCHAR* GameFolder;
		// The kind in restore's report.
		const TCHAR* Word;
	};

	// In the order of the output folders and of restore's report columns;
	// the first row of an extension gives its game folder.
	const FKindRow GKinds[] = {
		{ PK_Generic, TEXT("u"), {}, 0, 1, GSystemFolder, TEXT("other") },
		{ PK_Code, TEXT("u"), {}, DECIDED_APART, 0, GSystemFolder, TEXT("code") },
		{ PK_Level, TEXT("unr"), {}, DECIDED_APART, 0, TEXT("Maps"), TEXT("map") },
		{ PK_Textures, TEXT("utx"), { TEXT("Texture"), TEXT("FireTexture"), TEXT("Palette"), TEXT("IceTexture"), TEXT("WaterTexture"),
			TEXT("WaveTexture"), TEXT("WetTexture"), TEXT("FractalTexture"), TEXT("ScriptedTexture") }, 1, 1, TEXT("Textures"), TEXT("textures") },
		{ PK_Sounds, TEXT("uax"), { TEXT("Sound") }, 3, 1, TEXT("Sounds"), TEXT("sounds") },
		{ PK_Music, TEXT("umx"), { TEXT("Music") }, 4, 1, TEXT("Music"), TEXT("music") },
		{ PK_Meshes, TEXT("usm"), { TEXT("Mesh"), TEXT("LodMesh"), TEXT("StaticMesh") }, 2, 1, TEXT("Meshes"), TEXT("meshes") },
	};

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

	const FKindRow* RowOfExtension(const FString& Extension)
	{
		for (const FKindRow& Row : GKinds)
			if (appStricmp(Row.Extension, *Extension) == 0)
				return &Row;
		return nullptr;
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
	return RowOf(B).Strength > RowOf(A).Strength ? B : A;
}

FName ExtensionOfKind(EPackageKind Kind)
{
	return FName(RowOf(Kind).Extension);
}

BOOL DescribesLeafObjects(EPackageKind Kind)
{
	return RowOf(Kind).bDescribesLeafObjects;
}

const TCHAR* KindWord(EPackageKind Kind)
{
	return RowOf(Kind).Word;
}

const TCHAR* GameFolderOf(const FString& Extension)
{
	const FKindRow* Row = RowOfExtension(Extension);
	return Row ? Row->GameFolder : GSystemFolder;
}

void GetOutputFolders(TArray<FString>& Folders)
{
	for (const FKindRow& Row : GKinds)
		if (!Folders.Contains(FString(Row.Extension)))
			Folders.Append(FString(Row.Extension));
}

FString OutputFolderOf(const FString& Extension)
{
	const FKindRow* Row = RowOfExtension(Extension);
	return Row ? FString(Row->Extension) : Extension;
}
