// The floor of the start-up benchmark: the least a WebKitGTK 4.1 program does to show a page.
// One 800x600 window, one web view with the host's web-view settings (persistent data folders,
// hardware acceleration "never", hidden-page timer throttling off) and a static page that looks
// roughly like the countdown view, or the page file named by the first argument (the idle-cpu
// benchmark's hand-written countdown). What our host spends beyond this is ours to explain.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!doctype html><html><head><meta charset='utf-8'><style>"
    "body{margin:0;height:100vh;display:flex;align-items:center;justify-content:center;"
    "background:#0a0a0a;color:#e5e5e5;font-family:sans-serif}"
    ".panel{display:flex;flex-direction:column;align-items:center;gap:2rem}"
    ".time{position:absolute;font-size:3.75rem;font-weight:300;letter-spacing:.05em}"
    ".ring{position:relative;width:16rem;height:16rem;display:flex;align-items:center;justify-content:center}"
    "button{width:16rem;padding:.75rem;border:0;border-radius:999px;background:#2563eb;color:#fff;font-size:1rem}"
    "</style></head><body><div class='panel'><div class='ring'>"
    "<svg width='256' height='256' viewBox='0 0 250 250'><circle cx='125' cy='125' r='120' fill='none'"
    " stroke='#404040' stroke-width='6'/></svg><div class='time'>25:00</div></div>"
    "<p>Ready when you are!</p><button>&#9654; Start</button></div></body></html>";

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);

  char *data_dir = g_build_filename(g_get_user_data_dir(), "stillwander-floor", NULL);
  char *cache_dir = g_build_filename(g_get_user_cache_dir(), "stillwander-floor", NULL);
  WebKitWebsiteDataManager *data = webkit_website_data_manager_new(
      "base-data-directory", data_dir, "base-cache-directory", cache_dir, NULL);
  g_free(data_dir);
  g_free(cache_dir);
  WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(data);

  WebKitSettings *settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  WebKitFeatureList *features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); i++) {
    WebKitFeature *feature = webkit_feature_list_get(features, i);
    if (g_str_equal(webkit_feature_get_identifier(feature), "HiddenPageDOMTimerThrottling"))
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
  }
  webkit_feature_list_unref(features);

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Stillwander floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  GtkWidget *view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, NULL));
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  if (argc > 1) {
    char *uri = g_filename_to_uri(argv[1], NULL, NULL);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
    g_free(uri);
  } else {
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
  }
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
