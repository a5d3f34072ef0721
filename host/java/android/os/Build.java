package android.os;

public class Build {
  public static class VERSION {
    public static final int SDK_INT = Integer.parseInt(System.getenv().getOrDefault("KIV_HOST_SDK", "34"));
  }

  public static class VERSION_CODES {
    public static final int M = 23;
    public static final int N = 24;
    public static final int O = 26;
    public static final int TIRAMISU = 33;
  }
}
