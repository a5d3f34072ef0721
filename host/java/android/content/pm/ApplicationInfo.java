package android.content.pm;

import android.os.Bundle;

public class ApplicationInfo {
  public String nativeLibraryDir = System.getProperty("java.library.path");
  public Bundle metaData;
}
