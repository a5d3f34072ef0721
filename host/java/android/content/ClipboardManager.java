package android.content;

import android.os.Handler;
import android.os.Looper;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

public class ClipboardManager {
  public interface OnPrimaryClipChangedListener {
    void onPrimaryClipChanged();
  }

  private final List<OnPrimaryClipChangedListener> listeners = new CopyOnWriteArrayList<>();
  private volatile ClipData clip;

  public ClipData getPrimaryClip() {
    return clip;
  }

  public void setPrimaryClip(ClipData clip) {
    this.clip = clip;
    new Handler(Looper.getMainLooper()).post(() -> listeners.forEach(listener -> listener.onPrimaryClipChanged()));
  }

  public void addPrimaryClipChangedListener(OnPrimaryClipChangedListener listener) {
    listeners.add(listener);
  }

  public void removePrimaryClipChangedListener(OnPrimaryClipChangedListener listener) {
    listeners.remove(listener);
  }
}
