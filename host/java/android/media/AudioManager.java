package android.media;

import android.os.Build;
import android.os.Handler;
import java.util.HashMap;
import java.util.Map;
import org.kiv.host.Device;

public class AudioManager {
  public static final int STREAM_MUSIC = 3;
  public static final int GET_DEVICES_INPUTS = 1;
  public static final int GET_DEVICES_OUTPUTS = 2;

  private final Map<Integer, AudioDeviceInfo> devices = new HashMap<>();
  private final Map<AudioDeviceCallback, Handler> callbacks = new HashMap<>();

  public synchronized AudioDeviceInfo[] getDevices(int flags) {
    Device.requireLevel(Build.VERSION_CODES.M);
    return devices.values()
        .stream()
        .filter(device -> (flags & (device.isSource() ? GET_DEVICES_INPUTS : GET_DEVICES_OUTPUTS)) != 0)
        .toArray(AudioDeviceInfo[] ::new);
  }

  /** The callback is first told of all the devices that are there. */
  public synchronized void registerAudioDeviceCallback(AudioDeviceCallback callback, Handler handler) {
    AudioDeviceInfo[] present = getDevices(GET_DEVICES_INPUTS | GET_DEVICES_OUTPUTS);
    callbacks.put(callback, handler);
    handler.post(() -> callback.onAudioDevicesAdded(present));
  }

  public synchronized void unregisterAudioDeviceCallback(AudioDeviceCallback callback) {
    callbacks.remove(callback);
  }

  public synchronized void hostAdd(boolean source, int id) {
    AudioDeviceInfo[] added = {new AudioDeviceInfo(id, source)};
    devices.put(id, added[0]);
    callbacks.forEach((callback, handler) -> handler.post(() -> callback.onAudioDevicesAdded(added)));
  }

  public synchronized void hostRemove(int id) {
    AudioDeviceInfo[] removed = {devices.remove(id)};
    callbacks.forEach((callback, handler) -> handler.post(() -> callback.onAudioDevicesRemoved(removed)));
  }
}
