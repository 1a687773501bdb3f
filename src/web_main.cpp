// The game's entry point in a web page: the web host, then the game on the page's main thread.
#include "computer/parallel_search.h"
#include "hosts/web/web_host.h"
#include "match/main_loop.h"

int main() {
  // One search thread, the page's own: helper threads would need a page served with
  // cross-origin isolation headers.
  zanthe::SetSearchThreads(1);
  char letters[256];
  zanthe::WebCommandLine(letters, sizeof letters);
  zanthe::Host host;
  zanthe::StartWebHost(host);
  zanthe::Main(host, letters);
}
