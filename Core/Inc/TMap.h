// The framework's hash map: pairs in insertion order in one array, with a
// power-of-two table of chains threaded through the pairs by index, newest
// first. The table doubles as the map grows and halves after removals.
#pragma once

#include "FString.h"
#include "UnName.h"
#include "UnString.h"
#include "FOutputDevice.h"

inline DWORD GetTypeHash(INT Key) { return (DWORD)Key; }
inline bool KeysEqual(INT A, INT B) { return A == B; }
inline DWORD GetTypeHash(const FName& Key) { return (DWORD)Key.GetIndex(); }
inline DWORD GetTypeHash(const FString& Key) { return appStrHashNoCase(*Key); }
inline bool KeysEqual(const FName& A, const FName& B) { return A == B; }
inline bool KeysEqual(const FString& A, const FString& B) { return appStricmp(*A, *B) == 0; }

/// The map's data and operations; TMap below says how a map of few pairs
/// is held.
template <typename K, typename V>
class TMapBase
{
public:
	/// One pair; its key is fixed once added, since the table finds the
	/// pair by it.
	class TPair
	{
	public:
		const K Key;
		V Value;
		TPair(const K& InKey, const V& InValue) : Key(InKey), Value(InValue), HashNext(-1) {}

	private:
		friend class TMapBase;
		INT HashNext;
	};

	/// A map of at most this many pairs is small: it keeps no table (Hash
	/// is null) and looks keys up along its pairs, newest first.
	enum { SMALL_PAIRS = 8 };

	TMapBase() : Hash(nullptr), SlotCount(8) { Rehash(); }
	TMapBase(const TMapBase& Other) : Pairs(Other.Pairs), Hash(nullptr), SlotCount(Other.SlotCount) { Rehash(); }
	~TMapBase()
	{
		if (Hash)
			GMalloc->Free(Hash);
		Hash = nullptr;
	}
	TMapBase& operator=(const TMapBase& Other)
	{
		if (this != &Other)
		{
			Pairs = Other.Pairs;
			SlotCount = Other.SlotCount;
			Rehash();
		}
		return *this;
	}

	/// Appends a pair without looking for the key (a map that admits
	/// repeated keys uses only this); Key and Value may be the map's own.
	/// Returns the new value, valid until the next insertion or removal.
	V* Insert(const K& Key, const V& Value)
	{
		const INT Index = Pairs.Emplace(Key, Value);
		TPair& Pair = Pairs(Index);
		if (SlotCount * 2 + 8 < Pairs.Num())
		{
			SlotCount *= 2;
			Rehash();
		}
		else if (Hash)
		{
			const INT Slot = GetTypeHash(Pair.Key) & (SlotCount - 1);
			Pair.HashNext = Hash[Slot];
			Hash[Slot] = Index;
		}
		else if (Pairs.Num() > SMALL_PAIRS)
			Rehash();
		return &Pairs(Index).Value;
	}
	/// Replaces the value of the pair that Find gives, or inserts a pair.
	V* Assign(const K& Key, const V& Value)
	{
		if (V* Found = Find(Key))
		{
			*Found = Value;
			return Found;
		}
		return Insert(Key, Value);
	}
	/// The value of the newest pair with Key; null when there is none.
	/// Valid until the next insertion or removal.
	V* Find(const K& Key)
	{
		if (!Hash)
		{
			for (INT i = Pairs.Num() - 1; i >= 0; i--)
				if (KeysEqual(Pairs(i).Key, Key))
					return &Pairs(i).Value;
			return nullptr;
		}
		for (INT i = Hash[GetTypeHash(Key) & (SlotCount - 1)]; i != -1; i = Pairs(i).HashNext)
			if (KeysEqual(Pairs(i).Key, Key))
				return &Pairs(i).Value;
		return nullptr;
	}
	const V* Find(const K& Key) const { return const_cast<TMapBase*>(this)->Find(Key); }
	/// Removes every pair with Key, keeping the others in order; returns
	/// how many went.
	INT RemoveKey(const K& InKey)
	{
		// The key may be one of the pairs' own, which the removal destroys.
		const K Key(InKey);
		INT Removed = 0;
		for (INT i = Pairs.Num() - 1; i >= 0; i--)
		{
			if (KeysEqual(Pairs(i).Key, Key))
			{
				Pairs.RemoveAt(i);
				Removed++;
			}
		}
		if (Removed)
		{
			while (SlotCount > Pairs.Num() * 2 + 8)
				SlotCount /= 2;
			Rehash();
		}
		return Removed;
	}
	INT Num() const { return Pairs.Num(); }
	/// The pairs in the order they were added, by index (0 to Num() - 1)
	/// or by range-for; insertions and removals move them.
	TPair& PairAt(INT Index) { return Pairs(Index); }
	const TPair& PairAt(INT Index) const { return Pairs(Index); }
	TPair* begin() { return Pairs.begin(); }
	TPair* end() { return Pairs.end(); }
	const TPair* begin() const { return Pairs.begin(); }
	const TPair* end() const { return Pairs.end(); }
	BOOL Contains(const K& Key) const { return Find(Key) != nullptr; }
	INT GetSlotCount() const { return SlotCount; }
	/// Whether the map has grown past SMALL_PAIRS and keeps a table.
	BOOL HasTable() const { return Hash != nullptr; }
	/// The pairs the storage holds before it must grow again.
	INT GetCapacity() const { return Pairs.GetCapacity(); }
	// Gives back the pairs' spare slots, for a map that is done growing; the
	// hash slots stay as they are.
	void Trim() { Pairs.Trim(); }
	/// The counts and the length of each slot's chain, the same whether
	/// the map is small or not.
	void Dump(FOutputDevice& Out)
	{
		Out.Logf(TEXT("TMapBase: %i items, %i hash slots"), Pairs.Num(), SlotCount);
		for (INT i = 0; i < SlotCount; i++)
			Out.Logf(TEXT("   Hash[%i] = %i"), i, ChainLength(i));
	}

private:
	// The pairs in the order they were added.
	TArray<TPair> Pairs;
	// Null while the map is small.
	INT* Hash;
	INT SlotCount;

	INT ChainLength(INT Slot) const
	{
		INT Length = 0;
		if (!Hash)
		{
			for (INT i = 0; i < Pairs.Num(); i++)
				Length += (INT)(GetTypeHash(Pairs(i).Key) & (SlotCount - 1)) == Slot;
			return Length;
		}
		for (INT j = Hash[Slot]; j != -1; j = Pairs(j).HashNext)
			Length++;
		return Length;
	}
	void Rehash()
	{
		if (Pairs.Num() <= SMALL_PAIRS)
		{
			if (Hash)
				GMalloc->Free(Hash);
			Hash = nullptr;
			return;
		}
		INT* NewHash = (INT*)GMalloc->Malloc(SlotCount * sizeof(INT));
		for (INT i = 0; i < SlotCount; i++)
			NewHash[i] = -1;
		for (INT i = 0; i < Pairs.Num(); i++)
		{
			const INT Slot = GetTypeHash(Pairs(i).Key) & (SlotCount - 1);
			Pairs(i).HashNext = NewHash[Slot];
			NewHash[Slot] = i;
		}
		if (Hash)
			GMalloc->Free(Hash);
		Hash = NewHash;
	}
};

/// The map of the framework, in one mode for every use: a small map (at
/// most SMALL_PAIRS pairs) keeps no table and walks its pairs, newest
/// first; the pair after that builds the table, and removals that bring
/// the map back to SMALL_PAIRS give it up. Programs hold many small maps
/// (a record's candidate names, a configuration's sections), for which a
/// table of their own would cost more than the pairs. Both forms give the
/// same answers: Find returns the newest pair of a key, the pairs keep
/// their order, and Dump counts the chains the table would hold; only the
/// cost of a lookup differs.
template <typename K, typename V>
class TMap : public TMapBase<K, V>
{
};
