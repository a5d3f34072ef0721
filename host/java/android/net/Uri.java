package android.net;

public class Uri {
  private final String text;

  private Uri(String text) {
    this.text = text;
  }

  public static Uri parse(String text) {
    return new Uri(java.util.Objects.requireNonNull(text, "uriString"));
  }

  public String getScheme() {
    int colon = text.indexOf(':');
    return colon < 0 ? null : text.substring(0, colon);
  }

  public String getPath() {
    return text.replaceFirst("^[^:/]*:(//[^/]*)?", "");
  }

  @Override
  public String toString() {
    return text;
  }
}
