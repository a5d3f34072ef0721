package android.view.inputmethod;

import android.view.KeyEvent;
import android.view.View;
import org.kiv.host.User;

/** Keeps no text of its own. */
public abstract class BaseInputConnection implements InputConnection {
  public BaseInputConnection(View view, boolean fullEditor) {}

  @Override
  public boolean sendKeyEvent(KeyEvent event) {
    User.dispatch(event);
    return false;
  }
}
