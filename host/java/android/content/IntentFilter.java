package android.content;

import java.util.HashSet;
import java.util.Set;

public class IntentFilter {
  private final Set<String> actions = new HashSet<>();

  public IntentFilter(String action) {
    addAction(action);
  }

  public final void addAction(String action) {
    actions.add(action);
  }

  public final boolean hasAction(String action) {
    return actions.contains(action);
  }

  /** Whether only the system can send what it matches. */
  final boolean hostIsProtected() {
    return actions.stream().allMatch(action -> action.startsWith("android."));
  }
}
