package android.os;

import org.kiv.host.Journal;

public class Vibrator {
  private final String owner;

  private Vibrator(String owner) {
    this.owner = owner;
  }

  /** The journal calls it by its owner. With none, it stands for the lack of a vibrator. */
  public static Vibrator hostCreate(String owner) {
    return new Vibrator(owner);
  }

  public boolean hasVibrator() {
    return owner != null;
  }

  public void vibrate(long milliseconds) {
    Journal.note(owner, "vibrates for", milliseconds);
  }

  public void vibrate(VibrationEffect effect) {
    Journal.note(owner, "vibrates for", effect.milliseconds, "at", effect.amplitude);
  }

  public void cancel() {
    Journal.note(owner, "is still");
  }
}
