// Draw offers made and answered by the computer: the lead that makes it refuse, a repeated
// position, the rounds in which it offers, and a keyboard player's answer to its offer.
#include <gtest/gtest.h>

#include <string>

#include "game/game_context.h"
#include "interface/draw_offers.h"
#include "interface/message_line.h"
#include "support/game_fixture.h"

namespace zanthe {
namespace {

using H = ScriptedHost;

class DrawDecisionsTest : public testing::GameFixture {
 protected:
  // WHITE (a keyboard player) offers in round 7; BLACK, the computer, is asked.
  void KeyboardOffersToComputer(int computerLead) {
    NewGame(4, 4);
    Put(1, {{1, 1}, {2, 2}});
    Put(2, {{4, 4}});
    ctx.settings.playerType[2] = kCmp;
    ctx.roundNumber = 7;
    ctx.lines.score[1] = 300;
    ctx.lines.score[2] = static_cast<int16_t>(300 + computerLead);
  }
  std::string Line(int side, int length) const {
    return Text(MessageLinePosition(side).row, 29, length);
  }
  // The game position recorded again and again: the current one equals `repeats` of the nine
  // before it.
  void History(int repeats) {
    for (int slot = 1; slot <= 10; ++slot) {
      ctx.positionHistory[slot] = ctx.gameBoard;
      ctx.positionHistory[slot].cell[1][4] = static_cast<int16_t>(slot <= 10 - repeats - 1 ? 1 : 0);
    }
    ctx.historySlot = 10;
  }
};

TEST_F(DrawDecisionsTest, TheComputerRefusesOnlyWhenItLeadsByAtLeast150) {
  const struct {
    int lead;
    bool repeated;
    bool accepts;
  } cases[] = {{149, false, true}, {150, false, false}, {-500, false, true}, {400, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "lead " << c.lead << (c.repeated ? " repeated" : ""));
    KeyboardOffersToComputer(c.lead);
    if (c.repeated) History(1);
    ResolveDrawOffer(ctx.gameBoard);
    EXPECT_EQ(ctx.match.gameOver, c.accepts);
    EXPECT_EQ(Line(kWhite, 21), "ACCEPT A DRAW (Y/N)? ");
    // BLACK's answer was shown and its line cleared again after the pause.
    EXPECT_EQ(Line(kBlack, 8), std::string(8, ' '));
    EXPECT_EQ(ctx.drawPending, !c.accepts);
    if (c.accepts) {
      EXPECT_EQ(ctx.match.winner, 0);
    } else {
      EXPECT_EQ(ctx.drawSide, kBlack);
      EXPECT_EQ(ctx.drawRound, 17);
      EXPECT_EQ(ctx.piecesAtRefusal[1], 2);
      EXPECT_EQ(ctx.piecesAtRefusal[2], 1);
      EXPECT_TRUE(host->ScreenShows("DRAW IN"));
    }
  }
}

TEST_F(DrawDecisionsTest, TheAnswerIsShownOnTheComputersLine) {
  for (const bool accepts : {true, false}) {
    KeyboardOffersToComputer(accepts ? 0 : 200);
    const std::string answer = accepts ? "I ACCEPT" : "I REFUSE";
    bool shown = false;
    host->Check([this, answer] { return Line(kBlack, 8) == answer; }, [&shown] { shown = true; });
    ResolveDrawOffer(ctx.gameBoard);
    EXPECT_TRUE(shown) << answer;
  }
}

TEST_F(DrawDecisionsTest, TheComputerOffersAfterRoundOneWhenItFindsAForcedLoss) {
  const struct {
    bool allowed;
    int round;
    int rootBest;
    bool offers;
  } cases[] = {{true, 1, -32767, false},
               {true, 2, -32767, true},
               {true, 5, -30000, true},
               {true, 5, -29999, false},
               {false, 5, -32767, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "round " << c.round << " root " << c.rootBest
                                      << (c.allowed ? "" : " offers not allowed"));
    NewGame(4, 4);
    Put(1, {{1, 1}});
    ctx.settings.playerType[1] = kCmp;  // WHITE, the computer, offers to BLACK at the keyboard
    ctx.settings.computerMayOfferDraws = c.allowed;
    ctx.roundNumber = static_cast<int16_t>(c.round);
    RootBest() = static_cast<int16_t>(c.rootBest);
    host->OnScreen("ACCEPT A DRAW (Y/N)? ", H::Keys("n"));
    ComputerDrawOffer(ctx.gameBoard);
    EXPECT_EQ(host->ScriptDone(), c.offers);
    EXPECT_EQ(ctx.drawPending, c.offers);
    EXPECT_FALSE(ctx.ui.drawOfferPending);
    EXPECT_FALSE(ctx.match.gameOver);
    if (c.offers) {
      EXPECT_EQ(ctx.drawSide, kBlack);
      // Once refused, no further offer in this game.
      ComputerDrawOffer(ctx.gameBoard);
      EXPECT_EQ(ctx.drawRound, c.round + 10);
    }
  }
}

TEST_F(DrawDecisionsTest, TheComputerOffersWhenThePositionKeepsComingBack) {
  for (const int repeats : {2, 3}) {
    NewGame(4, 4);
    Put(1, {{2, 2}});
    ctx.settings.playerType[1] = kCmp;
    ctx.settings.computerMayOfferDraws = true;
    ctx.roundNumber = 4;
    RootBest() = 0;
    History(repeats);
    host->OnScreen("ACCEPT A DRAW (Y/N)? ", H::Keys("y"));
    ComputerDrawOffer(ctx.gameBoard);
    EXPECT_EQ(ctx.match.gameOver, repeats >= 3) << repeats;
  }
}

TEST_F(DrawDecisionsTest, BothSidesComputerAnswerWithoutAKey) {
  NewGame(3, 3);
  ctx.settings.playerType[1] = ctx.settings.playerType[2] = kCmp;
  ctx.settings.computerMayOfferDraws = true;
  ctx.roundNumber = 3;
  RootBest() = -32767;
  ctx.lines.score[1] = 100;
  ctx.lines.score[2] = 250;  // BLACK leads by 150: it refuses
  ComputerDrawOffer(ctx.gameBoard);
  EXPECT_FALSE(ctx.match.gameOver);
  EXPECT_TRUE(ctx.drawPending);
  EXPECT_EQ(ctx.drawSide, kBlack);
}

}  // namespace
}  // namespace zanthe
