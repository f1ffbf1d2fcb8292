// Costs of the sample fleet: over the last year each motor vehicle gets monthly washing and
// parking typed into the cost list, a toll vignette in euros at the day's rate now and then, and
// recurring leasing and insurance, so that the cost list, the results and the recurring-cost list
// of a demo have something to show.

#include "bench/SampleData.h"
#include "framework/db/FbClient.h"

namespace kvoro::sample {

// One execute block inserts, for each active motor vehicle, twelve months of washing, some parking
// and euro vignettes, and three recurring costs. It returns the direct cost count and writes the
// recurring count through periodic when that is non-null. Without a home currency the block exits
// before suspend, so no row is fetched, 0 is returned and periodic is left untouched.
int fillVehicleCosts(FbDatabase& database, FbTransaction& transaction, quint64 seed, int* periodic)
{
    FbStatement block(&database, &transaction);
    // seed % 97 is put into the text as s and shifts each vehicle's day by mod(c*7 + s, 20).
    // Vehicle 5 with s = 10 gives 45 mod 20 = 5 days back. Washing costs 300 to 549. Parking is
    // added when (c + m) mod 3 = 0. A vignette is added when (c + m) mod 4 = 1 and a EUR rate
    // exists on that date.
    block.prepareRaw(QStringLiteral(R"(execute block returns (direct integer, recurring integer) as
declare c integer; declare m integer; declare d date; declare czk integer; declare eur integer; declare k numeric(18,3);
declare r double precision; declare s integer;
begin
  direct = 0; recurring = 0;
  select first 1 ID from ALL_MENY where TUZEMSKA_MENA = 'T' into :czk;
  select first 1 ID from ALL_MENY where ZKRATKA_MENY = 'EUR' into :eur;
  if (czk is null) then exit;
  s = %1;
  for select V.ID from DOP_VOZIDLA V left join DOP_DRUHY_VOZIDEL D on D.ID = V.ID_DRUH_VOZIDLA
       where V.FLAGDEL = 'F' and coalesce(D.ZARAZENI, 'M') = 'M' into :c do
  begin
    m = 0;
    while (m < 12) do begin
      d = dateadd(-:m month to dateadd(-mod(:c * 7 + :s, 20) day to current_date));
      insert into DOP_NAKLADY_NA_VOZIDLO (ID_VOZIDLA, DATUM, ID_MENY, CASTKA_VALUTY, KURZ_ZADAVANY, KURZ_SKUTECNY, POPIS)
        values (:c, :d, :czk, 300 + mod(:c * 31 + :m * 17, 250), 1, 1, 'Mytí vozidla');
      direct = direct + 1;
      if (mod(:c + :m, 3) = 0) then begin
        insert into DOP_NAKLADY_NA_VOZIDLO (ID_VOZIDLA, DATUM, ID_MENY, CASTKA_VALUTY, KURZ_ZADAVANY, KURZ_SKUTECNY, POPIS)
          values (:c, dateadd(3 day to :d), :czk, 120 + mod(:c * 13 + :m, 200), 1, 1, 'Parkovné');
        direct = direct + 1;
      end
      if (eur is not null and mod(:c + :m, 4) = 1) then begin
        k = null; r = null;
        select first 1 K.KURZ_ZADAVANY, K.KURZ from ALL_KURZY K join ALL_KURZOVNI_LISTKY L on L.ID = K.ID_KURZOVNI_LISTKY
         where K.ID_MENY = :eur and L.PLATNOST_OD <= :d order by L.PLATNOST_OD desc into :k, :r;
        if (r is not null) then begin
          insert into DOP_NAKLADY_NA_VOZIDLO (ID_VOZIDLA, DATUM, ID_MENY, CASTKA_VALUTY, KURZ_ZADAVANY, KURZ_SKUTECNY, POPIS)
            values (:c, dateadd(5 day to :d), :eur, 35 + mod(:c, 3) * 10, :k, :r, 'Dálniční známka');
          direct = direct + 1;
        end
      end
      m = m + 1;
    end
    insert into DOP_PERIODICKE_NAKLADY (ID_VOZIDLA, CASTKA, DATUM_ZACATEK, DATUM_KONEC, PERIODA_MESICU, POPIS)
      values (:c, 14500 + mod(:c * 101, 8000), dateadd(-14 month to current_date), dateadd(34 month to current_date), 1, 'Leasing');
    insert into DOP_PERIODICKE_NAKLADY (ID_VOZIDLA, CASTKA, DATUM_ZACATEK, DATUM_KONEC, PERIODA_MESICU, POPIS)
      values (:c, 21000 + mod(:c * 37, 6000), dateadd(-(3 + mod(:c, 9)) month to current_date),
              dateadd(45 month to current_date), 12, 'Havarijní pojištění');
    insert into DOP_PERIODICKE_NAKLADY (ID_VOZIDLA, CASTKA, DATUM_ZACATEK, DATUM_KONEC, PERIODA_MESICU, POPIS)
      values (:c, 2400, dateadd(-(1 + mod(:c, 3)) month to current_date), dateadd(21 month to current_date), 3, 'Silniční daň');
    recurring = recurring + 3;
  end
  suspend;
end)")
                         .arg(seed % 97));
    auto cursor = block.openCursor();
    int direct = 0;
    // The block suspends once, so at most one row with the direct and recurring counts is read.
    if (cursor->fetchNext()) {
        direct = cursor->value(0).toInt();
        if (periodic)
            *periodic = cursor->value(1).toInt();
    }
    cursor->close();
    return direct;
}

} // namespace kvoro::sample
