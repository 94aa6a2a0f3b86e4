// What both back ends take for one name in an open folder.
#include "SharedPlatform.h"

bool PlatIsPlainName(const char16_t* Name, bool AllowParent)
{
	if (!Name || !*Name)
		return false;
	for (const char16_t* p = Name; *p; p++)
		if (*p == '\\' || *p == '/')
			return false;
	if (Name[0] == '.' && Name[1] == 0)
		return false;
	return AllowParent || !(Name[0] == '.' && Name[1] == '.' && Name[2] == 0);
}
