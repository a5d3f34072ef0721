package org.kiv.host;

import android.media.AudioManager;

/** Where audio devices are plugged in. The device's own speaker has the ID 2 and its microphone 7. */
public final class AudioSockets {
  public static final AudioManager MANAGER = new AudioManager();

  static {
    plug(false, 2);
    plug(true, 7);
  }

  private AudioSockets() {}

  public static void plug(boolean capture, int id) {
    MANAGER.hostAdd(capture, id);
  }

  public static void unplug(int id) {
    MANAGER.hostRemove(id);
  }
}
