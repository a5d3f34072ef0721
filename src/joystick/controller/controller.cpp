// Opening, binding and closing game controllers, and telling what they are.
#include "joystick/controller/controller.h"

#include <algorithm>
#include <optional>

#include "base/subsystems.h"
#include "base/support/failure.h"
#include "joystick/controller/mappings.h"
#include "joystick/controller/names.h"
#include "joystick/controller_type.h"
#include "joystick/virtual_gamepad_info.h"

using namespace kiv::controller;
using kiv::joystick::Lock;

namespace {

bool usesJoystickName(const KIV_ControllerMapping& mapping) { return mapping.name.view() == "*"; }

std::optional<KIV_GameControllerType> declaredType(const KIV_ControllerMapping& mapping) {
  const char* name = afterKey(mapping.elements.c_str(), "type:");
  if (!name) return std::nullopt;
  return KIV_ControllerTypeFromName(fieldAt(name));
}

// A trigger's first reading may find it pulled, so its rest comes from the binding.
void putTriggersAtRest(const KIV_GameController& controller) {
  KIV_Joystick& joystick = *controller.joystick;
  for (const KIV_ControllerBinding& binding : controller.bindings) {
    const auto [kind, index] = binding.input;
    if (!isTrigger(binding.output) || kind != KIV_CONTROLLERBINDTYPE_AXIS) continue;
    if (index < 0 || index >= joystick.axis_count) continue;
    joystick.axes[index].rest_value = joystick.axes[index].value = static_cast<int16_t>(binding.input_range.from);
  }
}

KIV_GameControllerType guessType(const KIV_Joystick& joystick) {
  return KIV_ControllerTypeForGUID(joystick.guid, kiv::joystick::shownName(joystick.instance_id, joystick.name.get()));
}

void KIV_BindControllerMapping(KIV_GameController& controller, const KIV_ControllerMapping& mapping) {
  controller.mapping = &mapping;
  controller.bindings = parseBindings(mapping.elements.view());
  std::ranges::fill(controller.last_outputs, Element{});
  controller.type = declaredType(mapping).value_or(KIV_GAMECONTROLLERTYPE_UNKNOWN);
  if (controller.type == KIV_GAMECONTROLLERTYPE_UNKNOWN) controller.type = guessType(*controller.joystick);
  putTriggersAtRest(controller);
}

void close(KIV_GameController& controller) {
  open_controllers.retire(controller);
  if (controller.joystick) KIV_JoystickClose(std::exchange(controller.joystick, nullptr));
}

}  // namespace

namespace kiv::controller {

constinit OpenList<KIV_GameController> open_controllers;

void rebindUsersOf(const KIV_ControllerMapping* mapping) {
  open_controllers.forEach([=](KIV_GameController& controller) {
    if (!controller.joystick) return;
    const bool takes_over = mapping->crc && KIV_FindMappingForGUID(controller.joystick->guid, true) == mapping;
    if (controller.mapping != mapping && !takes_over) return;
    KIV_BindControllerMapping(controller, *mapping);
    joystick::pushDeviceEvent(KIV_CONTROLLERDEVICEREMAPPED, controller.joystick->instance_id);
  });
}

void forgetJoystick(const KIV_Joystick* joystick) {
  open_controllers.forEach([=](KIV_GameController& controller) {
    if (controller.joystick == joystick) controller.joystick = nullptr;
  });
}

KIV_Joystick* joystickOf(const KIV_GameController* controller) {
  if (!open_controllers.contains(controller) || !controller->joystick) return invalidParameter("gamecontroller");
  return controller->joystick;
}

}  // namespace kiv::controller

int KIV_GameControllerStartup() {
  // The watcher of an earlier start stays for as long as joysticks run. Not under the lock, which the watcher takes:
  // the removal waits for its calls on other threads.
  KIV_DelEventWatch(KIV_GameControllerEventWatcher, nullptr);
  KIV_AddEventWatch(KIV_GameControllerEventWatcher, nullptr);
  const Lock lock;
  for (int device_index = 0; device_index < KIV_NumJoysticks(); ++device_index) {
    if (KIV_IsGameController(device_index)) kiv::joystick::pushDeviceEvent(KIV_CONTROLLERDEVICEADDED, device_index);
  }
  return 0;
}

void KIV_GameControllerShutdown() {
  const Lock lock;
  while (KIV_GameController* controller = open_controllers.first()) close(*controller);
}

KIV_Bool KIV_IsGameController(int device_index) {
  const Lock lock;
  return KIV_MappingForDeviceIndex(device_index) != nullptr;
}

const char* KIV_GameControllerNameForIndex(int device_index) {
  const Lock lock;
  const KIV_ControllerMapping* mapping = KIV_MappingForDeviceIndex(device_index);
  if (!mapping) return nullptr;
  return usesJoystickName(*mapping) ? KIV_JoystickNameForIndex(device_index) : mapping->name.get();
}

const char* KIV_GameControllerPathForIndex(int device_index) {
  const Lock lock;
  return KIV_IsGameController(device_index) ? KIV_JoystickPathForIndex(device_index) : nullptr;
}

KIV_GameControllerType KIV_GameControllerTypeForIndex(int device_index) {
  return kiv::joystick::withDevice(device_index, KIV_GAMECONTROLLERTYPE_UNKNOWN, [=](const auto& device) {
    const KIV_JoystickGUID guid = device.guid();
    const KIV_ControllerMapping* mapping = KIV_FindOrCreateMappingForGUID(guid);
    if (const auto type = mapping ? declaredType(*mapping) : std::nullopt) return *type;
    return KIV_ControllerTypeForGUID(guid, KIV_JoystickNameForIndex(device_index));
  });
}

KIV_GameController* KIV_GameControllerOpen(int device_index) {
  const Lock lock;
  if (KIV_GameController* open = KIV_GameControllerFromInstanceID(KIV_JoystickGetDeviceInstanceID(device_index))) {
    ++open->ref_count;
    return open;
  }
  const KIV_ControllerMapping* mapping = KIV_MappingForDeviceIndex(device_index);
  if (!mapping) return kiv::fail("Couldn't find mapping for device (%d)", device_index);

  auto controller = kiv::make<KIV_GameController>();
  if (!controller) return kiv::outOfMemory();
  kiv::Handle<KIV_Joystick, KIV_JoystickClose> joystick(KIV_JoystickOpen(device_index));
  if (!joystick) return kiv::failed();
  if (!controller->last_outputs.resize(std::max(joystick->axis_count, 0)) ||
      !controller->last_hats.resize(std::max(joystick->hat_count, 0))) {
    joystick.reset();
    return kiv::outOfMemory();
  }
  controller->joystick = joystick.release();
  controller->ref_count = 1;
  KIV_BindControllerMapping(*controller, *mapping);
  return open_controllers.add(std::move(controller));
}

void KIV_GameControllerClose(KIV_GameController* controller) {
  const Lock lock;
  if (open_controllers.contains(controller) && --controller->ref_count == 0) close(*controller);
}

KIV_GameController* KIV_GameControllerFromInstanceID(KIV_JoystickID instance_id) {
  const Lock lock;
  return open_controllers.find(
      [=](const KIV_GameController& open) { return open.joystick && open.joystick->instance_id == instance_id; });
}

KIV_GameController* KIV_GameControllerFromPlayerIndex(int player_index) {
  const Lock lock;
  const KIV_Joystick* joystick = KIV_JoystickFromPlayerIndex(player_index);
  return joystick ? KIV_GameControllerFromInstanceID(joystick->instance_id) : nullptr;
}

KIV_Joystick* KIV_GameControllerGetJoystick(KIV_GameController* controller) {
  return withController(controller, nullptr, &KIV_GameController::joystick);
}

const char* KIV_GameControllerName(KIV_GameController* controller) {
  return withController(controller, nullptr, [](const KIV_GameController& open) {
    const bool own_name = usesJoystickName(*open.mapping) || open.joystick->steam_handle != 0;
    return own_name ? KIV_JoystickName(open.joystick) : open.mapping->name.get();
  });
}

KIV_GameControllerType KIV_GameControllerGetType(KIV_GameController* controller) {
  return withController(controller, KIV_GAMECONTROLLERTYPE_UNKNOWN, [](const KIV_GameController& open) {
    if (const auto* record = KIV_VirtualGamepadInfoForInstance(open.joystick->instance_id)) return record->type;
    return open.type != KIV_GAMECONTROLLERTYPE_UNKNOWN ? open.type : guessType(*open.joystick);
  });
}

uint64_t KIV_GameControllerGetSteamHandle(KIV_GameController* controller) {
  return withController(controller, 0, [](const KIV_GameController& open) { return open.joystick->steam_handle; });
}

char* KIV_GameControllerMapping(KIV_GameController* controller) {
  return withController(controller, nullptr, [](const KIV_GameController& open) {
    return KIV_FormatMappingRecord(open.mapping, open.joystick->guid);
  });
}

const char* KIV_GameControllerGetAppleSFSymbolsNameForButton(KIV_GameController*, KIV_ControllerButton) {
  return nullptr;
}

const char* KIV_GameControllerGetAppleSFSymbolsNameForAxis(KIV_GameController*, KIV_ControllerAxis) { return nullptr; }
