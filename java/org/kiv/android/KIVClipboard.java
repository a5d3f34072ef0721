package org.kiv.android;

import android.content.ClipData;
import android.content.ClipboardManager;
import android.content.Context;

/** The system clipboard as plain text. */
final class KIVClipboard implements ClipboardManager.OnPrimaryClipChangedListener {
  private final ClipboardManager clipboard;

  KIVClipboard(Context context) {
    clipboard = (ClipboardManager) context.getSystemService(Context.CLIPBOARD_SERVICE);
    clipboard.addPrimaryClipChangedListener(this);
  }

  void close() {
    clipboard.removePrimaryClipChangedListener(this);
  }

  String getText() {
    ClipData clip = clipboard.getPrimaryClip();
    CharSequence text = clip == null || clip.getItemCount() == 0 ? null : clip.getItemAt(0).getText();
    return text == null ? null : text.toString();
  }

  void setText(String text) {
    clipboard.setPrimaryClip(ClipData.newPlainText(null, text));
  }

  @Override
  public void onPrimaryClipChanged() {
    KIVActivity.onNativeClipboardChanged();
  }
}
