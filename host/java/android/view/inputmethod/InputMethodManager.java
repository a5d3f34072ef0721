package android.view.inputmethod;

import android.os.IBinder;
import android.view.View;
import android.view.ViewGroup;
import org.kiv.host.Journal;

public final class InputMethodManager {
  /** What the soft keyboard types into, or null while it is hidden. */
  public static InputConnection hostConnection;

  public boolean showSoftInput(View view, int flags) {
    if (!View.hostWindowFocused || view != View.hostFocused || !view.onCheckIsTextEditor()) {
      return false;
    }
    hostConnection = view.onCreateInputConnection(new EditorInfo());
    ViewGroup.MarginLayoutParams place = (ViewGroup.MarginLayoutParams) view.getLayoutParams();
    Journal.note("keyboard", place.leftMargin, place.topMargin, place.width, place.height);
    return true;
  }

  public boolean hideSoftInputFromWindow(IBinder windowToken, int flags) {
    hostConnection = null;
    return true;
  }
}
