// The framework's growable array. Elements live contiguously in one block
// from GMalloc and are moved by copying their bytes, so an element type must
// not point into itself. Growth adds 32 slots and three eighths of the
// count; storage is given back after removals only when the slack is large
// both relatively and absolutely, or when Trim asks for it.
#pragma once

#include <new>
#include <cstring>
#include "FMalloc.h"
#include "UnCheck.h"

template <typename T>
class TArray
{
public:
	T* Data;
	INT Count;
	INT Capacity;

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

	T& operator()(INT Index) { return Data[Index]; }
	const T& operator()(INT Index) const { return Data[Index]; }
	T& operator[](INT Index) { return Data[Index]; }
	const T& operator[](INT Index) const { return Data[Index]; }
	INT Num() const { return Count; }

	// Adds N uninitialised slots; returns the index of the first.
	INT Grow(INT N)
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
	INT Append(const T& Item)
	{
		// Item may live in this array's own block, which Grow can move.
		if (&Item >= Data && &Item < Data + Count)
		{
			T Copy(Item);
			const INT Index = Grow(1);
			new (&Data[Index]) T(Copy);
			return Index;
		}
		const INT Index = Grow(1);
		new (&Data[Index]) T(Item);
		return Index;
	}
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

protected:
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
