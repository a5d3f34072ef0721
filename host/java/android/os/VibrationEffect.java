package android.os;

import org.kiv.host.Device;

public final class VibrationEffect {
  final long milliseconds;
  final int amplitude;

  private VibrationEffect(long milliseconds, int amplitude) {
    this.milliseconds = milliseconds;
    this.amplitude = amplitude;
  }

  public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
    Device.requireLevel(26);
    if (milliseconds <= 0 || amplitude < 1 || amplitude > 255) {
      throw new IllegalArgumentException("No such vibration");
    }
    return new VibrationEffect(milliseconds, amplitude);
  }
}
