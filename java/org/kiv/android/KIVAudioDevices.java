package org.kiv.android;

import android.content.Context;
import android.media.AudioDeviceCallback;
import android.media.AudioDeviceInfo;
import android.media.AudioManager;
import android.os.Handler;
import android.os.Looper;
import java.util.Arrays;
import java.util.Map;
import java.util.concurrent.ConcurrentSkipListMap;

/** Keeps track of the audio devices, and tells the library of each change. Needs API level 23. */
final class KIVAudioDevices extends AudioDeviceCallback {
  private final AudioManager manager;
  private final Map<Integer, AudioDeviceInfo> known = new ConcurrentSkipListMap<>();

  KIVAudioDevices(Context context) {
    manager = (AudioManager) context.getSystemService(Context.AUDIO_SERVICE);
    for (AudioDeviceInfo device :
        manager.getDevices(AudioManager.GET_DEVICES_INPUTS | AudioManager.GET_DEVICES_OUTPUTS)) {
      known.put(device.getId(), device);
    }
    manager.registerAudioDeviceCallback(this, new Handler(Looper.getMainLooper()));
  }

  void close() {
    manager.unregisterAudioDeviceCallback(this);
  }

  int[] ids(boolean capture) {
    AudioDeviceInfo[] all = known.values().toArray(new AudioDeviceInfo[0]);
    int[] ids = new int[all.length];
    int count = 0;
    for (AudioDeviceInfo device : all) {
      if (device.isSource() == capture) {
        ids[count++] = device.getId();
      }
    }
    return Arrays.copyOf(ids, count);
  }

  AudioDeviceInfo find(boolean capture, int id) {
    AudioDeviceInfo device = known.get(id);
    return device != null && device.isSource() == capture ? device : null;
  }

  /** The first call lists the devices that were there all along. */
  @Override
  public void onAudioDevicesAdded(AudioDeviceInfo[] added) {
    for (AudioDeviceInfo device : added) {
      if (known.put(device.getId(), device) == null) {
        KIVAudioManager.addAudioDevice(device.isSource(), device.getId());
      }
    }
  }

  @Override
  public void onAudioDevicesRemoved(AudioDeviceInfo[] removed) {
    for (AudioDeviceInfo device : removed) {
      if (known.remove(device.getId()) != null) {
        KIVAudioManager.removeAudioDevice(device.isSource(), device.getId());
      }
    }
  }
}
