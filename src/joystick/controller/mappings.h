// Adding mapping lines, and finding the mapping for a device. All of it needs the joystick lock.
#pragma once

#include "joystick/controller/database.h"

// The built-in mappings, then those of the mapping file, then those of the hint.
void KIV_LoadInitialMappings();
void KIV_FreeControllerMappings();

// 1 for a new mapping, 0 when its GUID and CRC had one or its hint condition fails, -1 with the error text set.
int KIV_AddMappingWithPriority(const char* line, kiv::controller::Priority priority);

// Unless `exact`, the mapping for another version of the product serves too; null when there is none.
KIV_ControllerMapping* KIV_FindMappingForGUID(KIV_JoystickGUID guid, bool exact);

// The exact mapping, else that of another version of the product, else a generated one, which is kept; else null.
KIV_ControllerMapping* KIV_FindOrCreateMappingForGUID(KIV_JoystickGUID guid);

// As above, else the driver's description of the device, else the default mapping, else null.
KIV_ControllerMapping* KIV_MappingForDeviceIndex(int device_index);

// The whole line with a platform field, for the caller to KIV_free.
char* KIV_FormatMappingRecord(const KIV_ControllerMapping* mapping, KIV_JoystickGUID guid);
