// The framework's growable array. Elements live contiguously in one block
// from GMalloc and are moved by copying their bytes, so an element type must
// not point into itself. Growth adds 32 slots and three eighths of the
// count; storage is given back after removals only when the slack is large
// both relatively and absolutely, or when Trim asks for it.
#pragma once

#include <new>
#include <cstring>
#include <type_traits>
#include <utility>
#include "FMalloc.h"
#include "UnCheck.h"

template <typename T>
class TArray
{
public:
	constexpr TArray() : Data(nullptr), Count(0), Capacity(0) {}
	TArray(const TArray& Other) : Data(nullptr), Count(0), Capacity(Other.Count)
	{
		if (Capacity)
			Data = (T*)GMalloc->Realloc(nullptr, Capacity * sizeof(T));
		for (INT i = 0; i < Other.Count; i++)
			new (&Data[i]) T(Other.Data[i]);
		Count = Other.Count;
	}
	~TArray()
	{
		DestroyAll();
		if (Data)
			GMalloc->Free(Data);
		Data = nullptr;
		Count = Capacity = 0;
	}
	TArray& operator=(const TArray& Other)
	{
		if (this != &Other)
		{
			Clear(Other.Count);
			for (INT i = 0; i < Other.Count; i++)
				Append(Other.Data[i]);
		}
		return *this;
	}

	/// Element access; Index must lie in 0 to Num() - 1 (it is not tested).
	/// The reference is valid until the array next grows or shrinks.
	T& operator()(INT Index) { return Data[Index]; }
	const T& operator()(INT Index) const { return Data[Index]; }
	T& operator[](INT Index) { return Data[Index]; }
	const T& operator[](INT Index) const { return Data[Index]; }
	INT Num() const { return Count; }
	/// The elements the block holds before the array must grow again.
	INT GetCapacity() const { return Capacity; }
	/// The first element; null when the array owns no block. Valid until
	/// the array next grows or shrinks.
	T* GetData() { return Data; }
	const T* GetData() const { return Data; }

	/// Adds N slots and constructs nothing in them: only for element types
	/// that need no construction (characters, bytes, numbers, pointers),
	/// which the caller fills before reading them. Returns the index of the
	/// first new slot.
	INT Grow(INT N)
	{
		static_assert(std::is_trivial<T>::value, "Grow leaves slots unconstructed; use AddDefaulted or AddCopies");
		return GrowSlots(N);
	}
	/// Adds N value-initialised elements (zero for numbers and pointers);
	/// returns the index of the first.
	INT AddDefaulted(INT N = 1)
	{
		const INT Index = GrowSlots(N);
		for (INT i = Index; i < Count; i++)
			new (&Data[i]) T();
		return Index;
	}
	/// Adds N copies of Item, which may be one of this array's own
	/// elements; returns the index of the first.
	INT AddCopies(INT N, const T& Item)
	{
		if ((SQWORD)Count + N > Capacity && Holds(&Item))
		{
			const T Copy(Item);
			return AddCopies(N, Copy);
		}
		const INT Index = GrowSlots(N);
		for (INT i = Index; i < Count; i++)
			new (&Data[i]) T(Item);
		return Index;
	}
	/// Constructs one element at the end from Args, which may refer to this
	/// array's own elements; returns its index.
	template <typename... TArgs>
	INT Emplace(TArgs&&... Args)
	{
		if (Count == Capacity)
		{
			// The growth moves the block, into which Args may point: the
			// element is made before it.
			const T Item(std::forward<TArgs>(Args)...);
			const INT Index = GrowSlots(1);
			new (&Data[Index]) T(Item);
			return Index;
		}
		const INT Index = GrowSlots(1);
		new (&Data[Index]) T(std::forward<TArgs>(Args)...);
		return Index;
	}
	/// Copies Item, which may be one of this array's own elements, to the
	/// end; returns its index.
	INT Append(const T& Item)
	{
		if (Holds(&Item))
		{
			T Copy(Item);
			const INT Index = GrowSlots(1);
			new (&Data[Index]) T(Copy);
			return Index;
		}
		const INT Index = GrowSlots(1);
		new (&Data[Index]) T(Item);
		return Index;
	}
	/// Removes the N elements from Index on (Index + N must not pass
	/// Num()) and moves the later ones down; may give spare slots back.
	void RemoveAt(INT Index, INT N = 1)
	{
		if (N == 0)
			return;
		for (INT i = Index; i < Index + N; i++)
			Data[i].~T();
		std::memmove((void*)&Data[Index], (const void*)&Data[Index + N], (Count - Index - N) * sizeof(T));
		Count -= N;
		Shrink();
	}
	INT RemoveEqual(const T& Item)
	{
		const T Value(Item);
		INT Removed = 0;
		for (INT i = 0; i < Count; )
		{
			if (Data[i] == Value)
			{
				RemoveAt(i, 1);
				Removed++;
			}
			else
				i++;
		}
		return Removed;
	}
	/// Destroys every element and keeps the block as it is, for an array
	/// that is filled again at once.
	void Reset()
	{
		DestroyAll();
		Count = 0;
	}
	/// Destroys every element and gives the block exactly Slack slots (no
	/// block for 0).
	void Clear(INT Slack = 0)
	{
		DestroyAll();
		Count = 0;
		SetCapacity(Slack);
		Resize();
	}
	// Gives back every spare slot, for an array that is done growing; an
	// empty array gives back its block.
	void Trim()
	{
		if (Capacity != Count)
		{
			Capacity = Count;
			Resize();
		}
	}
	/// Makes the array Count copies of Value in a block of exactly that
	/// size: the work arrays indexed by import, export or record.
	void Init(INT N, const T& Value)
	{
		if (Holds(&Value))
		{
			const T Copy(Value);
			Init(N, Copy);
			return;
		}
		Clear(N);
		AddCopies(N, Value);
	}

	/// The index of the first element equal to Item; -1 when none is.
	INT Find(const T& Item) const
	{
		for (INT i = 0; i < Count; i++)
			if (Data[i] == Item)
				return i;
		return -1;
	}
	/// The index of the first element for which Match answers true; -1
	/// when it answers false for all.
	template <typename TMatch>
	INT FindIf(TMatch Match) const
	{
		for (INT i = 0; i < Count; i++)
			if (Match(Data[i]))
				return i;
		return -1;
	}
	BOOL Contains(const T& Item) const { return TArray::Find(Item) != -1; }
	template <typename TMatch>
	BOOL ContainsIf(TMatch Match) const { return FindIf(Match) != -1; }

	// Range-for over the elements, valid while the array does not change.
	T* begin() { return Data; }
	T* end() { return Data + Count; }
	const T* begin() const { return Data; }
	const T* end() const { return Data + Count; }

protected:
	/// For element types that need no construction: N elements, unset,
	/// in a block of exactly N (none for 0). What the array held before is
	/// kept as far as it reaches.
	void SetExactCount(INT N)
	{
		static_assert(std::is_trivial<T>::value, "SetExactCount leaves elements unconstructed");
		SetCapacity(N);
		Count = N;
		Resize();
	}

private:
	T* Data;
	INT Count;
	INT Capacity;

	// Adds N unconstructed slots; returns the index of the first.
	INT GrowSlots(INT N)
	{
		const INT Index = Count;
		const SQWORD NewCount = (SQWORD)Count + N;
		if (NewCount > Capacity)
		{
			SetCapacity(NewCount + 32 + (3 * NewCount) / 8);
			Resize();
		}
		Count = (INT)NewCount;
		return Index;
	}
	bool Holds(const T* Item) const
	{
		return Item >= Data && Item < Data + Count;
	}
	void DestroyAll()
	{
		for (INT i = 0; i < Count; i++)
			Data[i].~T();
	}
	void Shrink()
	{
		const INT Slack = Capacity - Count;
		const bool Sparse = 3 * (SQWORD)Count < 2 * (SQWORD)Capacity || (SQWORD)Slack * (SQWORD)sizeof(T) >= 16384;
		if (Sparse && (Slack > 64 || Count == 0))
		{
			Capacity = Count;
			Resize();
		}
	}
	// A capacity whose block size the allocator cannot take would wrap and
	// leave a block smaller than the elements written into it.
	void SetCapacity(SQWORD NewCapacity)
	{
		if (NewCapacity < 0 || NewCapacity > MAXINT || (QWORD)NewCapacity * sizeof(T) > 0xFFFFFFFFull)
			appThrowFormatted(TEXT("Array of %i-byte elements cannot hold %lli elements"), (INT)sizeof(T), NewCapacity);
		Capacity = (INT)NewCapacity;
	}
	// Gives the block Capacity elements; a capacity of 0 gives it back.
	void Resize()
	{
		if (Data || Capacity)
			Data = (T*)GMalloc->Realloc(Data, Capacity * sizeof(T));
	}
};
