// An array of Count copies of one value, without spare slots: the work
// arrays that the analysis and the cross references index by import,
// export or record.
#pragma once

#include "Core.h"

template <typename T>
void FillArray(TArray<T>& Array, INT Count, const T& Value)
{
	Array.Clear(Count);
	Array.AddCopies(Count, Value);
}
