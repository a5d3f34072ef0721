package org.kiv.host;

import android.view.Surface;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/**
 * Runs an activity through a short session: it is started, touched, sent to the background and brought back, and its
 * last frame is saved.
 *
 * <pre>Launcher ACTIVITY_CLASS FRAMES PICTURE.png</pre>
 */
public final class Launcher {
  private static final int WIDTH = 800;
  private static final int HEIGHT = 450;
  private static final int TAPS = 8;

  private Launcher() {}

  public static void main(String[] arguments) throws IOException, InterruptedException {
    if (arguments.length != 3) {
      fail("Usage: Launcher ACTIVITY_CLASS FRAMES PICTURE.png");
    }
    int frames = Integer.parseInt(arguments[1]);
    File picture = new File(arguments[2]);

    System.out.println("Starting " + arguments[0]);
    Task.setScreen(WIDTH, HEIGHT, Surface.ROTATION_90);
    Task.launch(arguments[0]);
    awaitFrames(1);

    System.out.println("Touching the screen");
    for (int tap = 1; tap <= TAPS; tap++) {
      User.touch(0, WIDTH * tap / (TAPS + 1f), HEIGHT / 4f);
      User.lift(0);
      awaitFrames(frames / 2 / TAPS);
    }

    System.out.println("Going to the background and back");
    Task.stop();
    Task.resume();
    awaitFrames(Math.max(frames / 2, 1));

    ImageIO.write(Task.onMainThread(() -> Task.surface().hostCapture()), "png", picture);
    System.out.println("The picture is in " + picture);
    Task.destroy();
    System.exit(0); // Native threads that are still attached would keep the VM alive.
  }

  private static void awaitFrames(int count) throws InterruptedException {
    for (int target = Task.framesShown() + count; Task.framesShown() < target; Thread.sleep(2)) {
      if (!Task.hasActivity()) {
        fail("The activity has ended; KIV_HOST_LOG=1 shows its log");
      }
    }
  }

  private static void fail(String message) {
    System.err.println(message);
    System.exit(1);
  }
}
