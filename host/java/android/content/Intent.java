package android.content;

import android.net.Uri;
import java.util.HashMap;
import java.util.Map;

public class Intent {
  public static final String ACTION_BATTERY_CHANGED = "android.intent.action.BATTERY_CHANGED";
  public static final String ACTION_VIEW = "android.intent.action.VIEW";

  private final String action;
  private final Uri data;
  private final Map<String, Object> extras = new HashMap<>();

  public Intent(String action) {
    this(action, null);
  }

  public Intent(String action, Uri data) {
    this.action = action;
    this.data = data;
  }

  public String getAction() {
    return action;
  }

  public Uri getData() {
    return data;
  }

  /** There is only one application. */
  public Intent setPackage(String packageName) {
    return this;
  }

  public Intent putExtra(String name, int value) {
    extras.put(name, value);
    return this;
  }

  public Intent putExtra(String name, boolean value) {
    extras.put(name, value);
    return this;
  }

  public int getIntExtra(String name, int fallback) {
    return (Integer) extras.getOrDefault(name, fallback);
  }

  public boolean getBooleanExtra(String name, boolean fallback) {
    return (Boolean) extras.getOrDefault(name, fallback);
  }
}
